// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackInstallation.h"
#include "platform/posix/PathResolver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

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
    test::WriteFile(folder.Path() / "DATA" / "BFAS" / "PACK.BFA", "x");
    fs::create_directories(folder.Path() / test::PathFromUtf8("\xC3\x89t\xC3\xA9"));

    EXPECT_EQ(posix::ResolvePath(folder.Utf8Path() + GetParam().asked), folder.Utf8Path() + GetParam().found);
}

const ResolveCase kResolveCases[] = {
    {"BackslashesAndCase", "\\Data\\BFAS\\MainCar7.bfa", "/DATA/BFAS/MAINCAR7.BFA"},
    {"DoubledSeparators", "/\\Data\\\\BFAS\\MainCar7.bfa", "/DATA/BFAS/MAINCAR7.BFA"},
    {"ExactCaseWins", "\\data\\bfas\\PACK.BFA", "/DATA/BFAS/PACK.BFA"},
    {"SeveralMatchesTakeTheFirstSorted", "\\data\\bfas\\pack.bfa", "/DATA/BFAS/PACK.BFA"},
    {"MissingLastComponentKeptAsWritten", "\\Data\\BFAS\\Nouveau.bfa", "/DATA/BFAS/Nouveau.bfa"},
    {"MissingFolderKeptAsWritten", "\\Data\\Absent\\MainCar7.bfa", "/DATA/Absent/MainCar7.bfa"},
    {"AccentedLettersFolded", "\\\xC3\xA9T\xC3\x89", "/\xC3\x89t\xC3\xA9"},
};

INSTANTIATE_TEST_SUITE_P(Paths, ResolvePathCases, testing::ValuesIn(kResolveCases),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ResolvePath, RelativeNamesAreFoundInTheWorkingDirectory)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder.Path() / "PACK.DAT", "x");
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

    InstallPack("Rallye", folder.Utf8Path() + "/Jeu", record, run.rt);

    ASSERT_EQ(run.ui.boxes.size(), 1u);
    EXPECT_EQ(run.ui.boxes[0].prompt, "Pack Rallye installé");
    EXPECT_EQ(test::ReadFile(bfas / "MAINCAR7.BFA"), "rallye");
    EXPECT_FALSE(fs::exists(bfas / "MainCar7.bfa"));
}

} // namespace
} // namespace zandrel
