// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/GamePath.h"
#include "platform/RuntimeError.h"
#include "platform/Shell.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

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

    const TaskId task = Shell(GamePath(folder.Utf8Path() + "/Mon jeu", "\\Game\\toca2.exe"), vbMinimizedFocus);

    EXPECT_GT(task, 0);
    EXPECT_EQ(WaitForFile(folder.Path() / "bin" / "args"), folder.Utf8Path() + "/Mon jeu/Game/toca2.exe|");
}

// Sets or clears one variable for the test's life.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value)
        : name_(name)
        , had_(std::getenv(name) != nullptr)
        , old_(had_ ? std::getenv(name) : "")
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

// Folders of a scratch tree: a prefix is a folder with drive_c and
// system.reg; "link" entries are symbolic links to the given target.
struct TreeEntry {
    const char* path;
    enum Kind { Folder, File, Link } kind;
    const char* target = nullptr;
};

struct PrefixCase {
    const char* name;
    std::vector<TreeEntry> tree;
    const char* game;          // the game folder, relative to the scratch folder
    const char* preset;        // WINEPREFIX before the start (null: unset)
    bool windowsGame;
    std::string expected;      // what the game sees, "@" standing for the scratch folder
    friend void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }
};

class ShellWinePrefix : public testing::TestWithParam<PrefixCase> {};

// The game sees the prefix holding its folder unless the user chose one; a
// program that Wine does not start is left alone.
TEST_P(ShellWinePrefix, IsTheGameFoldersOwnUnlessOneIsSet)
{
    const PrefixCase& c = GetParam();
    test::TemporaryFolder folder;
    // The real path, so that a link's target and the names agree.
    const fs::path root = fs::canonical(folder.Path());
    for (const TreeEntry& entry : c.tree) {
        const fs::path path = root / entry.path;
        fs::create_directories(path.parent_path());
        if (entry.kind == TreeEntry::Folder)
            fs::create_directories(path);
        else if (entry.kind == TreeEntry::File)
            test::WriteFile(path, "WINE REGISTRY Version 2\n");
        else
            fs::create_directory_symlink(root / entry.target, path);
    }
    const fs::path record = root / "bin" / "seen";
    const std::string report = "printf '%s' \"${WINEPREFIX-unset}\" > '" + test::Utf8(record) + "'\n";
    fs::create_directories(root / "bin");
    test::WriteFile(root / "bin" / "wine", "#!/bin/sh\n" + report);
    fs::permissions(root / "bin" / "wine", fs::perms::owner_all);
    const fs::path game = root / c.game / "Game" / "toca2.exe";
    fs::create_directories(game.parent_path());
    if (c.windowsGame) {
        test::WriteFile(game, std::string("MZ\x90\0", 4));
    } else {
        test::WriteFile(game, "#!/bin/sh\n" + report);
        fs::permissions(game, fs::perms::owner_all);
    }
    PathVariable path(test::Utf8(root / "bin"));
    std::string preset = c.preset ? c.preset : "";
    if (preset.starts_with('@'))
        preset.replace(0, 1, test::Utf8(root));
    EnvironmentVariable prefix("WINEPREFIX", c.preset ? preset.c_str() : nullptr);

    Shell(GamePath(test::Utf8(root / c.game), "\\Game\\toca2.exe"), vbMinimizedFocus);

    std::string expected = c.expected;
    if (expected.starts_with('@'))
        expected.replace(0, 1, test::Utf8(root));
    EXPECT_EQ(WaitForFile(record), expected);
}

const PrefixCase kPrefixCases[] = {
    {"GameInsideAPrefix",
        {{"toca/drive_c", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::File}},
        "toca/drive_c/Program Files/Codemasters/Toca2", nullptr, true, "@/toca"},
    {"TheNearestPrefixWins",
        {{"outer/drive_c", TreeEntry::Folder}, {"outer/system.reg", TreeEntry::File},
            {"outer/drive_c/inner/drive_c", TreeEntry::Folder}, {"outer/drive_c/inner/system.reg", TreeEntry::File}},
        "outer/drive_c/inner/drive_c/Jeux/Toca2", nullptr, true, "@/outer/drive_c/inner"},
    {"TheGameFolderIsThePrefix",
        {{"Toca2/drive_c", TreeEntry::Folder}, {"Toca2/system.reg", TreeEntry::File}},
        "Toca2", nullptr, true, "@/Toca2"},
    {"ADriveWithoutRegistryIsNoPrefix",
        {{"half/drive_c", TreeEntry::Folder}},
        "half/drive_c/Toca2", nullptr, true, "unset"},
    {"ARegistryFolderIsNoPrefix",
        {{"odd/drive_c", TreeEntry::Folder}, {"odd/system.reg", TreeEntry::Folder}},
        "odd/drive_c/Toca2", nullptr, true, "unset"},
    {"AGameReachedThroughALink",
        {{"wine-toca2/drive_c/Toca2", TreeEntry::Folder}, {"wine-toca2/system.reg", TreeEntry::File},
            {"Jeux/Toca2", TreeEntry::Link, "wine-toca2/drive_c/Toca2"}},
        "Jeux/Toca2", nullptr, true, "@/wine-toca2"},
    {"APrefixTheUserSetIsKept",
        {{"toca/drive_c", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::File}},
        "toca/drive_c/Toca2", "@/mine", true, "@/mine"},
    {"AnEmptyPrefixIsReplaced",
        {{"toca/drive_c", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::File}},
        "toca/drive_c/Toca2", "", true, "@/toca"},
    {"ANativeGameGetsNoPrefix",
        {{"toca/drive_c", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::File}},
        "toca/drive_c/Toca2", nullptr, false, "unset"},
};

INSTANTIATE_TEST_SUITE_P(Shell, ShellWinePrefix, testing::ValuesIn(kPrefixCases),
    [](const auto& row) { return std::string(row.param.name); });

struct LocaleCase {
    const char* name;
    const char* all;   // LC_ALL, LC_CTYPE and LANG before the start (null: unset)
    const char* ctype;
    const char* lang;
    std::string seen;  // what Wine is given: LC_ALL|LC_CTYPE|LANG
    friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class ShellLocale : public testing::TestWithParam<LocaleCase> {};

// Wine reads file names in its locale's character set; the program's are
// UTF-8. Only when the environment names no UTF-8 locale is the character
// locale set, and nothing else.
TEST_P(ShellLocale, WineGetsAUtf8CharacterLocale)
{
    const LocaleCase& c = GetParam();
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "bin");
    const fs::path record = folder.Path() / "bin" / "seen";
    test::WriteFile(folder.Path() / "bin" / "wine",
        "#!/bin/sh\nprintf '%s|%s|%s' \"${LC_ALL-unset}\" \"${LC_CTYPE-unset}\" \"${LANG-unset}\" > '" + test::Utf8(record)
            + "'\n");
    fs::permissions(folder.Path() / "bin" / "wine", fs::perms::owner_all);
    fs::create_directories(folder.Path() / "Jeu" / "Game");
    test::WriteFile(folder.Path() / "Jeu" / "Game" / "toca2.exe", std::string("MZ\x90\0", 4));
    PathVariable path(test::Utf8(folder.Path() / "bin"));
    EnvironmentVariable all("LC_ALL", c.all);
    EnvironmentVariable ctype("LC_CTYPE", c.ctype);
    EnvironmentVariable lang("LANG", c.lang);

    Shell(GamePath(folder.Utf8Path() + "/Jeu", "\\Game\\toca2.exe"), vbMinimizedFocus);

    EXPECT_EQ(WaitForFile(record), c.seen);
}

const LocaleCase kLocaleCases[] = {
    {"NoneAtAll", nullptr, nullptr, nullptr, "unset|C.UTF-8|unset"},
    {"EmptyOnesAreNone", "", "", "", "|C.UTF-8|"},
    {"LangUtf8", nullptr, nullptr, "C.UTF-8", "unset|unset|C.UTF-8"},
    {"LangC", nullptr, nullptr, "C", "unset|C.UTF-8|C"},
    {"LangNotInstalled", nullptr, nullptr, "xx_ZANDREL.UTF-8", "unset|C.UTF-8|xx_ZANDREL.UTF-8"},
    {"CtypeUtf8OverLangC", nullptr, "C.UTF-8", "POSIX", "unset|C.UTF-8|POSIX"},
    {"AllCOverridesLangUtf8", "C", nullptr, "C.UTF-8", "C.UTF-8|unset|C.UTF-8"},
    {"AllUtf8", "C.UTF-8", "C", "C", "C.UTF-8|C|C"},
};

INSTANTIATE_TEST_SUITE_P(Shell, ShellLocale, testing::ValuesIn(kLocaleCases),
    [](const auto& row) { return std::string(row.param.name); });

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
    [](const auto& row) { return std::string(row.param.name); });

// The address space a process holds, in bytes.
std::size_t AddressSpace()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:"))
            return std::stoul(line.substr(7)) * 1024;
    }
    return 0;
}

// With no room left for the thread that waits for it, the game has still
// started: the start succeeds, and asking how it ended reaps it.
TEST(Shell, AGameNoThreadCanWaitForIsReapedWhenAsked)
{
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "Game");
    const fs::path game = folder.Path() / "Game" / "toca2.exe";
    fs::copy_file(test::TestGameProgram(), game);
    test::WriteFile(folder.Path() / "Game" / "exit-status.txt", "3");

    // In a child process, whose address space is then too small for a thread's stack.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{AddressSpace() + (2u << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(77);
        // Threads that never end take the stacks the C library keeps for reuse.
        std::vector<std::thread> holders;
        bool noThread = false;
        for (int i = 0; i < 1000 && !noThread; ++i) {
            try {
                holders.emplace_back([] { ::pause(); });
            } catch (const std::system_error&) {
                noThread = true;
            }
        }
        if (!noThread)
            ::_exit(77);
        TaskId task = 0;
        try {
            task = Shell(test::Utf8(game), vbMinimizedFocus);
        } catch (...) {
            ::_exit(1);
        }
        std::optional<int> status;
        for (int i = 0; i < 400 && !(status = TaskExitStatus(task)); ++i)
            ::usleep(25'000);
        if (status != std::optional<int>(3))
            ::_exit(2);
        errno = 0;
        ::_exit(::waitpid(static_cast<pid_t>(task), nullptr, WNOHANG) == -1 && errno == ECHILD ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "a thread could still be made in the smaller address space";
    // 1: the start failed; 2: no status came; 3: the game was left unreaped.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace zandrel
