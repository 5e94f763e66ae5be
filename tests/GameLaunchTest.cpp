// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameLaunch.h"
#include "platform/RuntimeError.h"
#include "platform/Shell.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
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

struct ActivationCase {
    const char* name;
    int error;
    bool ends;
    friend void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchActivation : public testing::TestWithParam<ActivationCase> {};

TEST_P(LaunchActivation, OnlyTheNoWindowErrorEndsSilently)
{
    test::TemporaryFolder folder;
    InstallTestGame(folder.Path() / "Jeu");
    test::RecordedRuntime run;
    run.ui.onAppActivate = [&](TaskId) { throw RuntimeError(GetParam().error); };

    EXPECT_EQ(Launch(test::Utf8(folder.Path() / "Jeu"), run), GetParam().ends);
    EXPECT_EQ(run.ui.boxes, GetParam().ends ? std::vector<Box>{} : std::vector<Box>{kLaunchError});
    EXPECT_TRUE(WaitForStart(folder.Path() / "Jeu"));
}

const ActivationCase kActivationCases[] = {
    {"NoWindow", errInvalidCall, true},
    {"OtherFailure", errPathFileAccess, false},
};

INSTANTIATE_TEST_SUITE_P(Launch, LaunchActivation, testing::ValuesIn(kActivationCases),
    [](const auto& row) { return std::string(row.param.name); });

struct EndingCase {
    const char* name;
    int status;
    bool ends;
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchOfAGameThatEnds : public testing::TestWithParam<EndingCase> {};

// The game ends at once, before any window of it is found: with a failure
// status it never started, and the user is told; with 0 it ran.
TEST_P(LaunchOfAGameThatEnds, AtOnceIsAStartFailureUnlessItEndedWithZero)
{
    test::TemporaryFolder folder;
    InstallTestGame(folder.Path() / "Jeu");
    test::WriteFile(folder.Path() / "Jeu" / "Game" / "exit-status.txt", std::to_string(GetParam().status));
    test::RecordedRuntime run;
    std::optional<int> seen;
    // As the activation does: no window turns up, and it stops waiting once
    // the task has ended.
    run.ui.onAppActivate = [&](TaskId task) {
        for (int i = 0; i < 400 && !(seen = TaskExitStatus(task)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        throw RuntimeError(errInvalidCall);
    };

    EXPECT_EQ(Launch(test::Utf8(folder.Path() / "Jeu"), run), GetParam().ends);
    EXPECT_EQ(seen, std::optional<int>(GetParam().status));
    EXPECT_EQ(run.ui.boxes, GetParam().ends ? std::vector<Box>{} : std::vector<Box>{kLaunchError});
    EXPECT_TRUE(WaitForStart(folder.Path() / "Jeu"));
}

const EndingCase kEndingCases[] = {
    {"WithStatus3", 3, false},
    {"WithStatus0", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Launch, LaunchOfAGameThatEnds, testing::ValuesIn(kEndingCases),
    [](const auto& row) { return std::string(row.param.name); });

// A game still running when no window was found has started, whatever it
// does afterwards.
TEST(LaunchGame, AGameStillRunningWithoutAWindowEndsTheProgram)
{
    test::TemporaryFolder folder;
    InstallTestGame(folder.Path() / "Jeu");
    test::RecordedRuntime run;
    std::optional<int> running;
    run.ui.onAppActivate = [&](TaskId task) {
        running = TaskExitStatus(task);
        throw RuntimeError(errInvalidCall);
    };
    EXPECT_TRUE(Launch(test::Utf8(folder.Path() / "Jeu"), run));
    EXPECT_EQ(running, std::nullopt);
    EXPECT_TRUE(run.ui.boxes.empty());
    EXPECT_TRUE(WaitForStart(folder.Path() / "Jeu"));
}

} // namespace
} // namespace zandrel
