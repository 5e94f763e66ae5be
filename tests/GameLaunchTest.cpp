// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameLaunch.h"
#include "platform/RuntimeError.h"
#include "platform/Shell.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using Box = RecordingUiServices::Box;

using test::kLaunchError;

// Puts the stand-in game at <folder>\Game\toca2.exe.
fs::path InstallTestGame(const fs::path& gameFolder)
{
    fs::create_directories(gameFolder / "Game");
    const fs::path game = gameFolder / "Game" / "toca2.exe";
    fs::copy_file(test::TestGameProgram(), game);
    fs::permissions(game, fs::perms::owner_all);
    return game;
}

bool WaitForStart(const fs::path& gameFolder)
{
    for (int i = 0; i < 200; ++i) {
        if (fs::exists(gameFolder / "Game" / "started.txt"))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Runs the launch; true when it ended the program.
bool Launch(const std::string& gameDirectory, test::RecordedRuntime& run)
{
    try {
        LaunchGame(gameDirectory, run.rt);
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

TEST(LaunchGame, StartsTheWholePathAsOneProgramThenEnds)
{
    test::TemporaryFolder folder;
    // Blanks and shell characters: a shell would split or expand this.
    const fs::path gameFolder = folder.Path() / test::PathFromUtf8("Mes jeux & co; $(echo x) 'é' (1)");
    InstallTestGame(gameFolder);
    test::RecordedRuntime run;

    EXPECT_TRUE(Launch(test::Utf8(gameFolder), run));

    ASSERT_TRUE(WaitForStart(gameFolder));
    EXPECT_EQ(test::ReadFile(gameFolder / "Game" / "started.txt"), "arguments 0\n");
    EXPECT_EQ(run.ui.activated.size(), 1u);
    EXPECT_TRUE(run.ui.boxes.empty());
}

TEST(LaunchGame, AGameDirectoryEndingInASeparatorIsPassedOnUnchanged)
{
    test::TemporaryFolder folder;
    InstallTestGame(folder.Path() / "Jeu");
    test::RecordedRuntime run;
    const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_TRUE(Launch(test::Utf8(folder.Path() / "Jeu") + separator, run));
    EXPECT_TRUE(WaitForStart(folder.Path() / "Jeu"));
}

TEST(LaunchGame, NoGameThereShowsTheMessageAndStays)
{
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "Jeu" / "Game");
    test::RecordedRuntime run;

    EXPECT_FALSE(Launch(test::Utf8(folder.Path() / "Jeu"), run));
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{kLaunchError});
    EXPECT_TRUE(run.ui.activated.empty());

    // Choosing the right directory afterwards runs the whole launch again.
    InstallTestGame(folder.Path() / "Jeu");
    EXPECT_TRUE(Launch(test::Utf8(folder.Path() / "Jeu"), run));
    EXPECT_TRUE(WaitForStart(folder.Path() / "Jeu"));
}

// What the launch makes of a game it has started, by what the activation
// finds: the game's window missing while the game runs is a start; a game
// that ended at once with a failure status never started.
struct AfterStartCase {
    const char* name;
    std::optional<int> exitStatus; // the game's own; none: it keeps running
    int activationError;
    bool ends;
    friend void PrintTo(const AfterStartCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchAfterStart : public testing::TestWithParam<AfterStartCase> {};

TEST_P(LaunchAfterStart, OnlyAStartThatFailedShowsTheMessage)
{
    const AfterStartCase& c = GetParam();
    test::TemporaryFolder folder;
    InstallTestGame(folder.Path() / "Jeu");
    if (c.exitStatus)
        test::WriteFile(folder.Path() / "Jeu" / "Game" / "exit-status.txt", std::to_string(*c.exitStatus));
    test::RecordedRuntime run;
    std::optional<int> seen;
    // As the activation does: it stops waiting for a window once the task has ended.
    run.ui.onAppActivate = [&](TaskId task) {
        seen = TaskExitStatus(task);
        for (int i = 0; i < 400 && c.exitStatus && !seen; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            seen = TaskExitStatus(task);
        }
        throw RuntimeError(c.activationError);
    };

    EXPECT_EQ(Launch(test::Utf8(folder.Path() / "Jeu"), run), c.ends);
    EXPECT_EQ(seen, c.exitStatus);
    EXPECT_EQ(run.ui.boxes, c.ends ? std::vector<Box>{} : std::vector<Box>{kLaunchError});
    EXPECT_TRUE(WaitForStart(folder.Path() / "Jeu"));
}

const AfterStartCase kAfterStartCases[] = {
    {"NoWindowWhileItRuns", std::nullopt, errInvalidCall, true},
    {"AnotherActivationFailure", std::nullopt, errPathFileAccess, false},
    {"EndedAtOnceWithStatus3", 3, errInvalidCall, false},
    {"EndedAtOnceWithStatus0", 0, errInvalidCall, true},
};

INSTANTIATE_TEST_SUITE_P(Launch, LaunchAfterStart, testing::ValuesIn(kAfterStartCases),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zandrel
