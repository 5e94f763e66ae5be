#include "platform/RuntimeError.h"
#include "platform/Shell.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Replaces PATH for the test's life.
class PathVariable {
public:
    explicit PathVariable(const std::string& value)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", value.c_str(), 1);
    }
    ~PathVariable() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

std::string WaitForFile(const fs::path& file)
{
    for (int i = 0; i < 200 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(file) ? test::ReadFile(file) : "";
}

TEST(Shell, AWindowsProgramIsStartedThroughWineFromPath)
{
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "bin");
    test::WriteFile(folder.Path() / "bin" / "wine",
        "#!/bin/sh\nprintf '%s|' \"$@\" > '" + test::Utf8(folder.Path() / "bin" / "args") + "'\n");
    fs::permissions(folder.Path() / "bin" / "wine", fs::perms::owner_all);
    fs::create_directories(folder.Path() / "Mon jeu" / "Game");
    test::WriteFile(folder.Path() / "Mon jeu" / "Game" / "toca2.exe", std::string("MZ\x90\0", 4));
    PathVariable path(test::Utf8(folder.Path() / "bin"));

    const TaskId task = Shell(folder.Utf8Path() + "/Mon jeu\\Game\\toca2.exe", vbMinimizedFocus);

    EXPECT_GT(task, 0);
    EXPECT_EQ(WaitForFile(folder.Path() / "bin" / "args"), folder.Utf8Path() + "/Mon jeu/Game/toca2.exe|");
}

struct StartFailure {
    const char* name;
    std::string content; // empty: a folder instead of a file
    bool executable;
    int error;
    friend void PrintTo(const StartFailure& c, std::ostream* os) { *os << c.name; }
};

class ShellFailures : public testing::TestWithParam<StartFailure> {};

TEST_P(ShellFailures, CarryAnErrorOtherThanTheNoWindowOne)
{
    test::TemporaryFolder folder;
    const fs::path program = folder.Path() / "toca2.exe";
    if (GetParam().content.empty()) {
        fs::create_directory(program);
    } else {
        test::WriteFile(program, GetParam().content);
        fs::permissions(program, GetParam().executable ? fs::perms::owner_all : fs::perms::owner_read);
    }
    PathVariable path(test::Utf8(folder.Path() / "empty-bin"));

    int error = 0;
    try {
        Shell(test::Utf8(program), vbMinimizedFocus);
    } catch (const RuntimeError& e) {
        error = e.Number();
    }
    EXPECT_EQ(error, GetParam().error);
    EXPECT_NE(error, errInvalidCall);
}

const StartFailure kStartFailures[] = {
    {"AFolder", "", false, errPathFileAccess},
    {"NotExecutable", "#!/bin/sh\n", false, errPermissionDenied},
    {"NotAProgram", "du texte", true, errPathFileAccess},
    {"WindowsProgramWithoutWine", std::string("MZ\x90\0", 4), false, errFileNotFound},
};

INSTANTIATE_TEST_SUITE_P(Shell, ShellFailures, testing::ValuesIn(kStartFailures),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zandrel
