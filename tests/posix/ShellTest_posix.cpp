// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameLaunch.h"
#include "platform/GamePath.h"
#include "platform/ProgramMachine.h"
#include "platform/RuntimeError.h"
#include "platform/Shell.h"
#include "support/PeHeader.h"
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
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Replaces PATH for the test's life.
class PathVariable {
public:
    // The old value is copied before setenv runs, because setenv may invalidate the pointer that
    // getenv returned.
    explicit PathVariable(const std::string& value)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", value.c_str(), 1);
    }
    ~PathVariable() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

// Polls for up to 200 times 25 ms, or 5 seconds. A file that never comes gives an empty string,
// the same as an empty file, so callers either expect some content or check existence themselves.
std::string WaitForFile(const fs::path& file)
{
    for (int i = 0; i < 200 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The shell creates the file when it opens the redirection, before printf has written to it;
    // the pause lets the content arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(file) ? test::ReadFile(file) : "";
}

TEST(Shell, AWindowsProgramIsStartedThroughWineFromPath)
{
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "bin");
    // The fake wine writes each argument followed by a bar. A path passed whole gives one bar at
    // the end, while one split at the space of "Mon jeu" would show another bar in the middle.
    test::WriteFile(folder.Path() / "bin" / "wine",
        "#!/bin/sh\nprintf '%s|' \"$@\" > '" + test::Utf8(folder.Path() / "bin" / "args") + "'\n");
    fs::permissions(folder.Path() / "bin" / "wine", fs::perms::owner_all);
    fs::create_directories(folder.Path() / "Mon jeu" / "Game");
    // The length is given because the content ends in a NUL byte, which the constructor from a
    // plain C string would drop.
    test::WriteFile(folder.Path() / "Mon jeu" / "Game" / "toca2.exe", std::string("MZ\x90\0", 4));
    // PATH now holds this one folder, so a wine installed on the machine cannot be picked. The
    // script still runs: it names /bin/sh in full and printf is built into the shell.
    PathVariable path(test::Utf8(folder.Path() / "bin"));

    const TaskId task = Shell(GamePath(folder.Utf8Path() + "/Mon jeu", "\\Game\\toca2.exe"), vbMinimizedFocus);

    EXPECT_GT(task, 0);
    // The expected path has slashes only, so the backslashes of "\\Game\\toca2.exe" must be
    // converted before Wine is given the name.
    EXPECT_EQ(WaitForFile(folder.Path() / "bin" / "args"), folder.Utf8Path() + "/Mon jeu/Game/toca2.exe|");
}

// Sets or clears one variable for the test's life.
class EnvironmentVariable {
public:
    // A null value clears the variable, while an empty string sets it to empty; the tests below
    // tell these two apart.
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
    // The pointer is kept, not the text, so the name must outlive the object; the tests pass
    // string literals.
    const char* name_;
    // Whether the variable existed is remembered apart from its value, so that an unset one is
    // unset again and not left empty. It is declared before old_, whose initializer reads it.
    bool had_;
    std::string old_;
};

// Folders of a scratch tree: a prefix is a folder with drive_c/windows and
// a system.reg that Wine wrote ("registry"; "file" is an empty one); "link"
// entries are symbolic links to the given target.
struct TreeEntry {
    const char* path;
    enum Kind { Folder, File, Link, Registry } kind;
    // Relative to the scratch folder, like path. It is read for Link entries only, and they must
    // give one.
    const char* target = nullptr;
};

struct PrefixCase {
    const char* name;
    std::vector<TreeEntry> tree;
    const char* game;          // the game folder, relative to the scratch folder
    // An empty string is a case of its own: the variable is set, but names no prefix.
    const char* preset;        // WINEPREFIX before the start (null: unset)
    // When false, toca2.exe is itself a shell script that reports the WINEPREFIX it was given.
    bool windowsGame;
    std::string expected;      // what the game sees, "@" standing for the scratch folder
    friend void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }
};

class ShellWinePrefix : public testing::TestWithParam<PrefixCase> {};

// The game sees the prefix holding its folder, and the session's only when
// it lies in none; a program that Wine does not start is left alone.
TEST_P(ShellWinePrefix, IsTheGameFoldersOwnWhenItHasOne)
{
    const PrefixCase& c = GetParam();
    test::TemporaryFolder folder;
    // The real path, so that a link's target and the names agree.
    const fs::path root = fs::canonical(folder.Path());
    // Parent folders are made for every entry, so a row lists only the folders that matter to it.
    for (const TreeEntry& entry : c.tree) {
        const fs::path path = root / entry.path;
        fs::create_directories(path.parent_path());
        if (entry.kind == TreeEntry::Folder)
            fs::create_directories(path);
        else if (entry.kind == TreeEntry::Registry)
            test::WriteFile(path, "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n");
        else if (entry.kind == TreeEntry::File)
            test::WriteFile(path, "");
        else
            fs::create_directory_symlink(root / entry.target, path);
    }
    const fs::path record = root / "bin" / "seen";
    // The form ${WINEPREFIX-unset} prints "unset" only for a variable that does not exist; a set
    // but empty one prints nothing. No row expects an empty report, so a game that never started
    // cannot pass for one that saw an empty prefix.
    const std::string report = "printf '%s' \"${WINEPREFIX-unset}\" > '" + test::Utf8(record) + "'\n";
    fs::create_directories(root / "bin");
    test::WriteFile(root / "bin" / "wine", "#!/bin/sh\n" + report);
    fs::permissions(root / "bin" / "wine", fs::perms::owner_all);
    const fs::path game = root / c.game / "Game" / "toca2.exe";
    // This follows symbolic links: for the row whose game folder is a link, Game is created in the
    // link's target, which the row's tree must therefore contain.
    fs::create_directories(game.parent_path());
    if (c.windowsGame) {
        test::WriteFile(game, std::string("MZ\x90\0", 4));
    } else {
        test::WriteFile(game, "#!/bin/sh\n" + report);
        fs::permissions(game, fs::perms::owner_all);
    }
    PathVariable path(test::Utf8(root / "bin"));
    std::string preset = c.preset ? c.preset : "";
    // Only a leading "@" is replaced, so "@/mine" becomes the folder mine under the scratch root,
    // and "" stays empty.
    if (preset.starts_with('@'))
        preset.replace(0, 1, test::Utf8(root));
    // The variable must be set before Shell is called, since the started program inherits the
    // environment of that moment. Clearing it for a null preset keeps the tester's own WINEPREFIX
    // out of the result.
    EnvironmentVariable prefix("WINEPREFIX", c.preset ? preset.c_str() : nullptr);

    Shell(GamePath(test::Utf8(root / c.game), "\\Game\\toca2.exe"), vbMinimizedFocus);

    std::string expected = c.expected;
    if (expected.starts_with('@'))
        expected.replace(0, 1, test::Utf8(root));
    // Shell does not wait for the program, so the report is waited for here.
    EXPECT_EQ(WaitForFile(record), expected);
}

// A prefix counts only with both a drive_c/windows folder and a system.reg file that has content;
// the look-alike rows each lack one of these and expect "unset". Where two prefixes hold the game,
// as outer and outer/drive_c/inner do, the inner one is expected. Through the link, Jeux/Toca2 has
// no prefix above it by name, but its real place is wine-toca2/drive_c/Toca2, which gives
// wine-toca2. The folder "mine" is never created: the session's value is passed on as it stands.
const PrefixCase kPrefixCases[] = {
    {"GameInsideAPrefix",
        {{"toca/drive_c/windows", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::Registry}},
        "toca/drive_c/Program Files/Codemasters/Toca2", nullptr, true, "@/toca"},
    {"TheNearestPrefixWins",
        {{"outer/drive_c/windows", TreeEntry::Folder}, {"outer/system.reg", TreeEntry::Registry},
            {"outer/drive_c/inner/drive_c/windows", TreeEntry::Folder},
            {"outer/drive_c/inner/system.reg", TreeEntry::Registry}},
        "outer/drive_c/inner/drive_c/Jeux/Toca2", nullptr, true, "@/outer/drive_c/inner"},
    {"TheGameFolderIsThePrefix",
        {{"Toca2/drive_c/windows", TreeEntry::Folder}, {"Toca2/system.reg", TreeEntry::Registry}},
        "Toca2", nullptr, true, "@/Toca2"},
    {"ADriveWithoutRegistryIsNoPrefix",
        {{"half/drive_c/windows", TreeEntry::Folder}},
        "half/drive_c/Toca2", nullptr, true, "unset"},
    {"ARegistryFolderIsNoPrefix",
        {{"odd/drive_c/windows", TreeEntry::Folder}, {"odd/system.reg", TreeEntry::Folder}},
        "odd/drive_c/Toca2", nullptr, true, "unset"},
    // Empty look-alikes: Wine would build a whole new prefix in there.
    {"AnEmptyRegistryIsNoPrefix",
        {{"look/drive_c/windows", TreeEntry::Folder}, {"look/system.reg", TreeEntry::File}},
        "look/drive_c/Toca2", nullptr, true, "unset"},
    {"AnEmptyDriveIsNoPrefix",
        {{"look/drive_c", TreeEntry::Folder}, {"look/system.reg", TreeEntry::Registry}},
        "look/drive_c/Toca2", nullptr, true, "unset"},
    {"AGameReachedThroughALink",
        {{"wine-toca2/drive_c/windows", TreeEntry::Folder}, {"wine-toca2/drive_c/Toca2", TreeEntry::Folder},
            {"wine-toca2/system.reg", TreeEntry::Registry}, {"Jeux/Toca2", TreeEntry::Link, "wine-toca2/drive_c/Toca2"}},
        "Jeux/Toca2", nullptr, true, "@/wine-toca2"},
    // A session's WINEPREFIX names some other game's prefix more often than
    // this one's: the prefix that holds the game wins.
    {"TheGamesPrefixWinsOverTheSessions",
        {{"toca/drive_c/windows", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::Registry}},
        "toca/drive_c/Toca2", "@/mine", true, "@/toca"},
    {"TheSessionsPrefixServesAGameInNone",
        {}, "Jeux/Toca2", "@/mine", true, "@/mine"},
    {"AnEmptyPrefixIsReplaced",
        {{"toca/drive_c/windows", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::Registry}},
        "toca/drive_c/Toca2", "", true, "@/toca"},
    {"ANativeGameGetsNoPrefix",
        {{"toca/drive_c/windows", TreeEntry::Folder}, {"toca/system.reg", TreeEntry::Registry}},
        "toca/drive_c/Toca2", nullptr, false, "unset"},
};

INSTANTIATE_TEST_SUITE_P(Shell, ShellWinePrefix, testing::ValuesIn(kPrefixCases),
    [](const auto& row) { return std::string(row.param.name); });

struct LocaleCase {
    const char* name;
    const char* all;   // LC_ALL, LC_CTYPE and LANG before the start (null: unset)
    const char* ctype;
    const char* lang;
    // Variables that Wine does not receive appear as "unset", and empty ones as nothing between
    // the bars.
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
    // All three are set or cleared for every row, so the locale the tests run under cannot change
    // the outcome.
    EnvironmentVariable all("LC_ALL", c.all);
    EnvironmentVariable ctype("LC_CTYPE", c.ctype);
    EnvironmentVariable lang("LANG", c.lang);

    Shell(GamePath(folder.Utf8Path() + "/Jeu", "\\Game\\toca2.exe"), vbMinimizedFocus);

    EXPECT_EQ(WaitForFile(record), c.seen);
}

// LC_ALL goes before LC_CTYPE and LC_CTYPE before LANG, an empty value counting as none. With
// LANG=C only LC_CTYPE is added, giving "unset|C.UTF-8|C". With LC_ALL=C, setting LC_CTYPE would
// have no effect, so LC_ALL itself is replaced. A name ending in UTF-8 is not enough: the locale
// that is not installed gets LC_CTYPE set as well.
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
    // Not read for the folder case, which has no file to set permissions on.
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
        // owner_read leaves no execute bit for anybody, and without one the kernel refuses to
        // execute the file even for root, so the row holds whoever runs the tests.
        fs::permissions(program, GetParam().executable ? fs::perms::owner_all : fs::perms::owner_read);
    }
    // This folder is never created, so no wine can be found on PATH.
    PathVariable path(test::Utf8(folder.Path() / "empty-bin"));

    // Stays 0 if Shell throws nothing, which then fails the comparison with the row's error.
    int error = 0;
    try {
        Shell(test::Utf8(program), vbMinimizedFocus);
    } catch (const RuntimeError& e) {
        error = e.Number();
    }
    EXPECT_EQ(error, GetParam().error);
    EXPECT_NE(error, errInvalidCall);
}

// The text file has its execute bit but neither a "#!" line nor a program header, so the failure
// comes from its content. The Windows program has no execute bit, yet the error expected is the
// missing file and not the refused permission: it is started through Wine, and it is Wine that
// cannot be found.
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
    // The line reads like "VmSize:   1234 kB". Dropping the seven characters of the label leaves a
    // number that stoul reads past the blanks and up to the unit, and 1024 turns kilobytes into
    // bytes.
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
    // The test program ends with the status written here, which the child looks for below.
    test::WriteFile(folder.Path() / "Game" / "exit-status.txt", "3");

    // In a child process, whose address space is then too small for a thread's stack.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child may grow by 2 MiB only, 2u << 20 being 2097152 bytes, which is less than the
        // usual default stack of a thread. The limit is set in a forked child because it would
        // otherwise bind all later tests.
        const rlimit limit{AddressSpace() + (2u << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(77);
        // Threads that never end take the stacks the C library keeps for reuse.
        std::vector<std::thread> holders;
        // The threads in holders are never joined, and destroying a joinable std::thread ends the
        // program with std::terminate. From here on the child must therefore leave through _exit,
        // which runs no destructors.
        bool noThread = false;
        for (int i = 0; i < 1000 && !noThread; ++i) {
            try {
                holders.emplace_back([] { ::pause(); });
            } catch (const std::system_error&) {
                // std::thread reports that it could not be created by throwing system_error, and
                // this is the state the test needs before it calls Shell.
                noThread = true;
            }
        }
        // A thousand threads were made without a refusal, so the condition cannot be produced
        // here; 77 tells the parent to skip.
        if (!noThread)
            ::_exit(77);
        TaskId task = 0;
        try {
            task = Shell(test::Utf8(game), vbMinimizedFocus);
        } catch (...) {
            ::_exit(1);
        }
        std::optional<int> status;
        // Asks up to 400 times, 25 ms apart, so for about 10 seconds. The loop ends as soon as the
        // optional holds a value, whatever that value is; a status of 0 would end it too.
        for (int i = 0; i < 400 && !(status = TaskExitStatus(task)); ++i)
            ::usleep(25'000);
        if (status != std::optional<int>(3))
            ::_exit(2);
        // waitpid sets errno only when it fails, so it is cleared first. ECHILD means the process
        // is no longer a child to wait for, because TaskExitStatus has already reaped it; an ended
        // game left unreaped would make waitpid return its id, and the child would exit with 3.
        errno = 0;
        ::_exit(::waitpid(static_cast<pid_t>(task), nullptr, WNOHANG) == -1 && errno == ECHILD ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so that is ruled out before WEXITSTATUS
    // is used.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "a thread could still be made in the smaller address space";
    // 1: the start failed; 2: no status came; 3: the game was left unreaped.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Wine's layouts, built in a scratch folder: BIN/wine on PATH, and what
// lies in BIN/../lib/wine.
struct WineLayout {
    const char* name;
    std::string wine;     // BIN/wine's content
    std::string loader32; // lib/wine/wine (empty: none)
    std::string loader64; // lib/wine/wine64 (empty: none)
    bool linked;          // BIN/wine a link to the real one elsewhere
    // Unknown is an answer apart from Missing: it is for layouts that do not show whether 32-bit
    // programs can run.
    Wine32Bit expected;
    friend void PrintTo(const WineLayout& c, std::ostream* os) { *os << c.name; }
};

class WineSupport : public testing::TestWithParam<WineLayout> {};

TEST_P(WineSupport, IsReadFromTheWineOnPath)
{
    const WineLayout& c = GetParam();
    test::TemporaryFolder folder;
    const fs::path root = fs::canonical(folder.Path());
    // The loaders are always put beside the real program. In the linked case PATH holds root/path,
    // and root/lib/wine does not exist, so the loaders are found only if the link is followed to
    // opt/wine/bin first.
    const fs::path real = root / (c.linked ? "opt/wine/bin" : "usr/bin");
    fs::create_directories(real);
    fs::create_directories(root / "path");
    const auto program = [](const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        test::WriteFile(file, content);
        fs::permissions(file, fs::perms::owner_all);
    };
    program(real / "wine", c.wine);
    if (!c.loader32.empty())
        program(real.parent_path() / "lib/wine/wine", c.loader32);
    if (!c.loader64.empty())
        program(real.parent_path() / "lib/wine/wine64", c.loader64);
    if (c.linked)
        fs::create_symlink(real / "wine", root / "path" / "wine");
    PathVariable path(test::Utf8(c.linked ? root / "path" : real));

    EXPECT_EQ(WineRuns32Bit(), c.expected);
}

// The literal is split after \x7f because a hexadecimal escape takes in every hex digit that
// follows, and the E of ELF is one. The fifth byte of an ELF file gives its class, 1 for 32-bit
// and 2 for 64-bit; it is the only difference between these two headers.
const std::string kElf32 = std::string("\x7f" "ELF\x01\x01\x01", 7);
const std::string kElf64 = std::string("\x7f" "ELF\x02\x01\x01", 7);
const std::string kScript = "#!/bin/sh -e\nexec /usr/lib/wine/wine \"$@\"\n";

// Missing is expected only where a 64-bit loader lies in lib/wine without a real 32-bit one beside
// it. A lone 64-bit BIN/wine, or a script with no loaders near it, gives Unknown. The results
// follow the loaders in the scratch tree, not the absolute path that the script names, so a Wine
// installed on the machine has no say.
const WineLayout kWineLayouts[] = {
    {"DebianWithWine32", kScript, kElf32, kElf64, false, Wine32Bit::Present},
    {"DebianWithoutWine32", kScript, "", kElf64, false, Wine32Bit::Missing},
    // A 32-bit loader hidden by an empty file is no loader.
    {"DebianWithAHiddenWine32", kScript, "#!/bin/sh\n", kElf64, false, Wine32Bit::Missing},
    {"DebianReachedThroughALink", kScript, "", kElf64, true, Wine32Bit::Missing},
    {"WinesOwnLayout32", kElf32, "", "", false, Wine32Bit::Present},
    {"WinesOwnLayout64Only", kElf64, "", "", false, Wine32Bit::Unknown},
    {"AScriptOfAnotherKind", "#!/bin/sh\nexec flatpak run wine \"$@\"\n", "", "", false, Wine32Bit::Unknown},
};

INSTANTIATE_TEST_SUITE_P(Shell, WineSupport, testing::ValuesIn(kWineLayouts),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WineSupport, NoWineOnPathIsUnknown)
{
    test::TemporaryFolder folder;
    PathVariable path(test::Utf8(folder.Path()));
    // The folder on PATH is empty. Finding no Wine must not be reported as a Wine that lacks its
    // 32-bit part.
    EXPECT_EQ(WineRuns32Bit(), Wine32Bit::Unknown);
}

TEST(ProgramMachine, IsReadThroughTheGamesPathInAnyCase)
{
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "Jeu" / "GAME");
    test::WriteFile(folder.Path() / "Jeu" / "GAME" / "TOCA2.EXE", test::PeHeader(0x80, kPeMachineI386));
    // The file is GAME/TOCA2.EXE on disk and Game/toca2.exe in the request, so the header can be
    // read only after the path has been resolved.
    EXPECT_EQ(ProgramMachine(GamePath(folder.Utf8Path() + "/Jeu", "\\Game\\toca2.exe")), kPeMachineI386);
    EXPECT_EQ(ProgramMachine(GamePath(folder.Utf8Path() + "/Autre", "\\Game\\toca2.exe")), std::nullopt);
}

TEST(ProgramMachine, APipeIsNotWaitedFor)
{
    test::TemporaryFolder folder;
    const fs::path pipe = folder.Path() / "toca2.exe";
    ASSERT_EQ(::mkfifo(test::Utf8(pipe).c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so a plain blocking open would hang the test instead of failing it.
    EXPECT_EQ(ProgramMachine(test::Utf8(pipe)), std::nullopt);
}

// The launch with Debian's wine on PATH, its 32-bit loader there or not,
// and a 32-bit or 64-bit game: the box comes before anything starts.
struct LaunchCase {
    const char* name;
    bool loader32;
    std::uint16_t machine;
    // Also tells whether LaunchGame ends the program: it throws ProgramEnded after a start and
    // returns after showing the box.
    bool started;
    friend void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchWithDebiansWine : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchWithDebiansWine, TellsAMissing32BitWineBeforeStarting)
{
    const LaunchCase& c = GetParam();
    test::TemporaryFolder folder;
    const fs::path root = fs::canonical(folder.Path());
    const fs::path ran = root / "ran";
    const auto program = [](const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        test::WriteFile(file, content);
        fs::permissions(file, fs::perms::owner_all);
    };
    // The fake wine only creates an empty file, the sign that something was started. Being a
    // script, it leaves the 32-bit question to the loaders put in usr/lib/wine.
    program(root / "usr/bin/wine", "#!/bin/sh\n: > '" + test::Utf8(ran) + "'\n");
    program(root / "usr/lib/wine/wine64", std::string("\x7f" "ELF\x02\x01\x01", 7));
    if (c.loader32)
        program(root / "usr/lib/wine/wine", std::string("\x7f" "ELF\x01\x01\x01", 7));
    fs::create_directories(root / "Jeu" / "Game");
    test::WriteFile(root / "Jeu" / "Game" / "toca2.exe", test::PeHeader(0x80, c.machine));
    PathVariable path(test::Utf8(root / "usr/bin"));
    test::RecordedRuntime run;

    bool ended = false;
    try {
        LaunchGame(test::Utf8(root / "Jeu"), run.rt);
    } catch (const ProgramEnded&) {
        ended = true;
    }

    EXPECT_EQ(ended, c.started);
    if (c.started) {
        WaitForFile(ran);
        // WaitForFile returns an empty string for this file whether it came or not, so its
        // existence is checked separately.
        EXPECT_TRUE(fs::exists(ran));
    } else {
        // Checked with ASSERT because the lines after it read boxes[0].
        ASSERT_EQ(run.ui.boxes.size(), 1u);
        EXPECT_EQ(run.ui.boxes[0].prompt, kCannotRunText);
        EXPECT_EQ(run.ui.boxes[0].style, vbCritical);
        EXPECT_EQ(run.ui.boxes[0].title, kCannotRunTitle);
        // A wine started by mistake would run in its own process; the pause gives it time to leave
        // its file before the check that there is none.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(fs::exists(ran));
    }
}

// The launch is held back only when a 32-bit game meets a Wine known to lack its 32-bit loader.
// The 64-bit game starts with that same Wine, so the game's machine type has to be read as well.
const LaunchCase kLaunchCases[] = {
    {"A32BitGameWithout32BitWine", false, kPeMachineI386, false},
    {"A32BitGameWith32BitWine", true, kPeMachineI386, true},
    {"A64BitGameWithout32BitWine", false, kPeMachineAmd64, true},
};

INSTANTIATE_TEST_SUITE_P(LaunchGame, LaunchWithDebiansWine, testing::ValuesIn(kLaunchCases),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zandrel
