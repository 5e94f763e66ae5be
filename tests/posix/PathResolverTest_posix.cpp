// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameLaunch.h"
#include "core/PackInstallation.h"
#include "platform/posix/PathResolver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Both paths begin with a slash and are appended to the temporary folder's own path, so every row
// asks for an absolute name and expects one back.
struct ResolveCase {
    const char* name;
    std::string asked;  // under the folder, in the program's form
    std::string found;  // under the folder, as on disk
    friend void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }
};

class ResolvePathCases : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePathCases, FindsTheFileAsWineWould)
{
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "DATA" / "BFAS");
    test::WriteFile(folder.Path() / "DATA" / "BFAS" / "MAINCAR7.BFA", "x");
    test::WriteFile(folder.Path() / "DATA" / "BFAS" / "Pack.bfa", "x");
    // Two names that differ only in case can coexist only on a case-sensitive file system;
    // elsewhere this write would land in Pack.bfa.
    test::WriteFile(folder.Path() / "DATA" / "BFAS" / "PACK.BFA", "x");
    fs::create_directories(folder.Path() / test::PathFromUtf8("\xC3\x89t\xC3\xA9"));
    fs::create_directories(folder.Path() / "a\\b");

    // The comparison is on whole strings, so separators count as well as case: "//Data//BFAS" must
    // come back as "/DATA/BFAS".
    EXPECT_EQ(posix::ResolvePath(folder.Utf8Path() + GetParam().asked), folder.Utf8Path() + GetParam().found);
}

// Names are corrected one component at a time, and from the first missing one on they stay as
// written: /Data/Absent/MainCar7.bfa becomes /DATA/Absent/MainCar7.bfa. "pack.bfa" matches
// Pack.bfa and PACK.BFA, neither exactly; "A" sorts before "a" in byte order, so PACK.BFA is taken
// although it was created last.
const ResolveCase kResolveCases[] = {
    {"Case", "/Data/BFAS/MainCar7.bfa", "/DATA/BFAS/MAINCAR7.BFA"},
    {"DoubledSeparators", "//Data//BFAS/MainCar7.bfa", "/DATA/BFAS/MAINCAR7.BFA"},
    {"ExactCaseWins", "/data/bfas/PACK.BFA", "/DATA/BFAS/PACK.BFA"},
    {"SeveralMatchesTakeTheFirstSorted", "/data/bfas/pack.bfa", "/DATA/BFAS/PACK.BFA"},
    {"MissingLastComponentKeptAsWritten", "/Data/BFAS/Nouveau.bfa", "/DATA/BFAS/Nouveau.bfa"},
    {"MissingFolderKeptAsWritten", "/Data/Absent/MainCar7.bfa", "/DATA/Absent/MainCar7.bfa"},
    {"AccentedLettersFolded", "/\xC3\xA9T\xC3\x89", "/\xC3\x89t\xC3\xA9"},
    {"ABackslashIsPartOfAName", "/A\\B/MainCar7.bfa", "/a\\b/MainCar7.bfa"},
};

INSTANTIATE_TEST_SUITE_P(Paths, ResolvePathCases, testing::ValuesIn(kResolveCases),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ResolvePath, RelativeNamesAreFoundInTheWorkingDirectory)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder.Path() / "PACK.DAT", "x");
    // A bare name can be found here only if the temporary folder is the working directory while it
    // lives. The answer stays relative, with no folder put before it.
    EXPECT_EQ(posix::ResolvePath("Pack.dat"), "PACK.DAT");
}

TEST(ResolvePath, AGameCopiedInCapitalsIsInstalledIntoItsOwnFile)
{
    test::TemporaryFolder folder;
    const fs::path bfas = folder.Path() / "JEU" / "DATA" / "BFAS";
    fs::create_directories(bfas);
    test::WriteFile(bfas / "MAINCAR7.BFA", "original");
    test::WriteFile(bfas / "RALLYE.BFA", "rallye");
    test::WriteFile(folder.Path() / "PACK.DAT", "\"Rallye.bfa\",\"Rallye\"\r\n");
    test::RecordedRuntime run;
    CurrentRecord record;

    // The folder is given as Jeu while the disk has JEU, and the catalogue says Rallye.bfa while
    // the disk has RALLYE.BFA, so each step of the installation has to resolve case.
    InstallPack("Rallye", folder.Utf8Path() + "/Jeu", record, run.rt);

    ASSERT_EQ(run.ui.boxes.size(), 1u);
    EXPECT_EQ(run.ui.boxes[0].prompt, "Pack Rallye installé");
    EXPECT_EQ(test::ReadFile(bfas / "MAINCAR7.BFA"), "rallye");
    // On a case-sensitive disk this catches a copy written under the program's spelling, beside
    // the file the game reads.
    EXPECT_FALSE(fs::exists(bfas / "MainCar7.bfa"));
}

// Every file under a folder with its content.
std::map<fs::path, std::string> FilesUnder(const fs::path& folder)
{
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Only regular files are recorded, so comparing two maps shows added, removed or changed
        // files but not an extra empty folder.
        if (entry.is_regular_file())
            files[entry.path()] = test::ReadFile(entry.path());
    }
    return files;
}

// A Linux folder may be named "a\b"; with another game at a/b beside it,
// installing and launching in the first never reach the second.
TEST(GameFolder, ABackslashInItsNameIsACharacterOfThatName)
{
    test::TemporaryFolder folder;
    const fs::path game = folder.Path() / "a\\b";
    // This is where the first game's path would lead if its backslash were taken for a separator.
    const fs::path other = folder.Path() / "a" / "b";
    for (const fs::path& g : {game, other}) {
        fs::create_directories(g / "Data" / "BFAS");
        fs::create_directories(g / "Game");
        // Each file's content names its own game, so a copy taken from the wrong folder is told
        // apart from the right one.
        test::WriteFile(g / "Data" / "BFAS" / "MainCar7.bfa", "original de " + test::Utf8(g));
        test::WriteFile(g / "Data" / "BFAS" / "Rallye.bfa", "rallye de " + test::Utf8(g));
        fs::copy_file(test::TestGameProgram(), g / "Game" / "toca2.exe");
        fs::permissions(g / "Game" / "toca2.exe", fs::perms::owner_all);
    }
    test::WriteFile(folder.Path() / "Pack.dat", "\"Rallye.bfa\",\"Rallye\"\r\n");
    const auto otherBefore = FilesUnder(folder.Path() / "a");
    test::RecordedRuntime run;
    CurrentRecord record;

    InstallPack("Rallye", test::Utf8(game), record, run.rt);
    ASSERT_EQ(run.ui.boxes.size(), 1u);
    EXPECT_EQ(run.ui.boxes[0].prompt, "Pack Rallye installé");
    EXPECT_EQ(test::ReadFile(game / "Data" / "BFAS" / "MainCar7.bfa"), "rallye de " + test::Utf8(game));

    try {
        // A successful launch ends the program by throwing ProgramEnded; a plain return is
        // therefore the failure.
        LaunchGame(test::Utf8(game), run.rt);
        ADD_FAILURE() << "the launch did not end the program";
    } catch (const ProgramEnded&) {
    }
    // The game runs as a separate process, so its mark is polled for, up to 200 times 50 ms, or 10
    // seconds.
    for (int i = 0; i < 200 && !fs::exists(game / "Game" / "started.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(game / "Game" / "started.txt"));
    EXPECT_EQ(run.ui.boxes.size(), 1u);
    EXPECT_EQ(FilesUnder(folder.Path() / "a"), otherBefore);
}

} // namespace
} // namespace zandrel
