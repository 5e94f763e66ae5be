// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameFolder.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

// Checks how paths inside the game's folder are built from the chosen directory, and how an
// archive folder or the installed archive's name is recognised from its text alone. Building
// depends on the system's separator, hence the two branches; recognition runs over one table on
// every system.
TEST(GameFolder, PathsUnderTheChosenFolder)
{
#ifdef _WIN32
    EXPECT_EQ(game::InstalledArchivePath("C:\\Jeux\\Toca"), "C:\\Jeux\\Toca\\Data\\BFAS\\MainCar7.bfa");
    // The folder is joined as given, so one that ends in a separator yields two in a row.
    EXPECT_EQ(game::ArchivePath("C:\\", "Ecuries\\Rallye.bfa"), "C:\\\\Data\\BFAS\\Ecuries\\Rallye.bfa");
    EXPECT_EQ(game::ProgramPath("C:\\Jeux\\Toca"), "C:\\Jeux\\Toca\\Game\\toca2.exe");
#else
    EXPECT_EQ(game::InstalledArchivePath("/jeux/to\\ca"), "/jeux/to\\ca/Data/BFAS/MainCar7.bfa");
    // The backslash in the pack's name becomes a slash here, while the one in the chosen folder
    // above is kept as part of its name.
    EXPECT_EQ(game::ArchivePath("/", "Ecuries\\Rallye.bfa"), "//Data/BFAS/Ecuries/Rallye.bfa");
    EXPECT_EQ(game::ProgramPath("/jeux/toca"), "/jeux/toca/Game/toca2.exe");
#endif
}

struct FolderCase {
    const char* path;
    const char* gameDirectory; // "" when the path is not an archive folder
};

class ArchiveFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ArchiveFolder, IsTheGamesDataBfasInAnyAsciiCase)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(game::GameDirectoryOf(c.path), c.gameDirectory);
    EXPECT_EQ(game::EndsInArchiveFolder(c.path), *c.gameDirectory != '\0');
}

// The last two components must match whole, and what precedes them is returned without its
// separator: "C:\Data\BFAS" gives "C:". Both kinds of separator count on every system.
const FolderCase kFolderCases[] = {
    {"C:\\Program Files\\TOCA 2\\Data\\BFAS", "C:\\Program Files\\TOCA 2"},
    {"D:\\TOCA\\DATA\\bfas", "D:\\TOCA"},
    {"/home/joueur/toca/data/Bfas", "/home/joueur/toca"},
    {"C:\\Data\\BFAS", "C:"},
    {"C:\\Toca\\Data\\BFAS\\", ""},      // something after it
    {"C:\\Toca\\Data\\BFAS\\Sub", ""},
    {"C:\\Toca\\Autre\\BFAS", ""},
    {"C:\\Toca\\Data\\BFAS.old", ""},
    {"C:\\Toca\\xData\\BFAS", ""},
    {"\\Data\\BFAS", ""},                // no folder above
    {"Data\\BFAS", ""},
    {"C:\\Toca\\Data\\BFA\xC5\xBF", ""}, // a long s: only ASCII folds
};

INSTANTIATE_TEST_SUITE_P(Paths, ArchiveFolder, testing::ValuesIn(kFolderCases));

TEST(GameFolder, TheInstalledArchiveNameInAnyAsciiCase)
{
    EXPECT_TRUE(game::IsInstalledArchiveName("MainCar7.bfa"));
    EXPECT_TRUE(game::IsInstalledArchiveName("MAINCAR7.BFA"));
    // Windows drops a final dot and reads a colon as a stream of the file, but the comparison is
    // on the exact text, so neither name matches.
    EXPECT_FALSE(game::IsInstalledArchiveName("MainCar7.bfa."));
    EXPECT_FALSE(game::IsInstalledArchiveName("MainCar8.bfa"));
    EXPECT_FALSE(game::IsInstalledArchiveName("MainCar7.bfa:flux"));
}

} // namespace
} // namespace zandrel
