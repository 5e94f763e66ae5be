// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Shell.h"

#include "platform/ProgramMachine.h"
#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"
#include "platform/posix/PosixError.h"
#include "platform/posix/RegularFile.h"
#include "platform/posix/WinePrefix.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zandrel {
namespace {

bool IsWindowsExecutable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char magic[2] = {};
    const bool mz = ::read(fd, magic, 2) == 2 && magic[0] == 'M' && magic[1] == 'Z';
    ::close(fd);
    return mz;
}

bool HasParentStep(const std::string& path)
{
    return path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos ||
        path.ends_with("/..");
}

// The prefix of the game's folder as the user named it, and failing that as
// it really lies, so that a link to a game inside a prefix finds it too. A
// ".." step would make the names above it lie about where the folder is.
std::string PrefixOfProgram(const std::string& program)
{
    std::string folder = posix::ParentOf(program);
    if (folder.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return {};
        folder = std::string(cwd) + "/" + folder;
    }
    std::string prefix = HasParentStep(folder) ? std::string() : posix::PrefixAbove(folder);
    if (prefix.empty()) {
        if (char* real = ::realpath(folder.c_str(), nullptr)) {
            prefix = posix::PrefixAbove(real);
            std::free(real);
        }
    }
    return prefix;
}

// Whether the C library reads the character locale that this environment
// names (LC_ALL, else LC_CTYPE, else LANG) as UTF-8; an unset or unknown
// locale is C, whose characters are ASCII.
bool NamesUtf8Locale()
{
    const char* named = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            named = value;
            break;
        }
    }
    if (!named)
        return false;
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, named, locale_t(0));
    if (!locale)
        return false;
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    ::freelocale(locale);
    return utf8;
}

// The environment the game starts with: this program's own, plus the game's
// prefix. Without it Wine would use ~/.wine, where the game is not
// installed; a game inside a prefix runs in that one whatever the session
// names, and the session's WINEPREFIX serves a game that lies in none.
// The program's paths are UTF-8, and Wine reads file names in the character
// set of the locale it is given: without a UTF-8 one (no LANG at all, or C)
// it could not open a game folder whose name holds an accent. Only then is
// the character locale set, to C.UTF-8, and only it: LC_CTYPE, or LC_ALL
// when that is what overrides it, so that the language stays the user's.
class GameEnvironment {
public:
    explicit GameEnvironment(const std::string& program)
    {
        const std::string prefix = PrefixOfProgram(program);
        if (!prefix.empty())
            Override("WINEPREFIX", prefix);
        if (!NamesUtf8Locale()) {
            const char* all = std::getenv("LC_ALL");
            Override(all && *all ? "LC_ALL" : "LC_CTYPE", "C.UTF-8");
        }
        for (char** e = environ; *e; ++e) {
            if (!Overridden(*e))
                entries_.push_back(*e);
        }
        for (std::string& variable : variables_)
            entries_.push_back(variable.data());
        entries_.push_back(nullptr);
    }
    GameEnvironment(const GameEnvironment&) = delete;
    GameEnvironment& operator=(const GameEnvironment&) = delete;

    char** Get() { return entries_.data(); }

private:
    void Override(const std::string& name, const std::string& value) { variables_.push_back(name + "=" + value); }

    bool Overridden(const char* entry) const
    {
        for (const std::string& variable : variables_) {
            const std::size_t nameAndEquals = variable.find('=') + 1;
            if (std::strncmp(entry, variable.c_str(), nameAndEquals) == 0)
                return true;
        }
        return false;
    }

    std::vector<std::string> variables_;
    std::vector<char*> entries_;
};

// How the tasks this program started have ended, kept by the threads that
// wait for them. Never freed: a waiting thread may outlive everything else.
struct EndedTasks {
    std::mutex mutex;
    std::map<TaskId, int> status;
    std::set<TaskId> unwatched; // no thread could wait for them
};

EndedTasks& Ended()
{
    static EndedTasks* const ended = new EndedTasks;
    return *ended;
}

int StatusCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

// The first bytes of a file, read without following it into a pipe or a
// device; empty when it cannot be read.
std::string LeadingBytes(const std::string& path, std::size_t count)
{
    try {
        struct stat st;
        const posix::Fd fd = posix::OpenRegularFile(path, st);
        return posix::ReadAtMost(fd.Get(), count);
    } catch (const RuntimeError&) {
        return {};
    }
}

// The program posix_spawnp would run for a name without a slash.
std::string FoundOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            struct stat st;
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

bool IsElf(const std::string& bytes, char elfClass)
{
    return bytes.size() > 4 && bytes.compare(0, 4, "\x7f" "ELF") == 0 && bytes[4] == elfClass;
}

bool IsRunnableElf(const std::string& path, char elfClass)
{
    return ::access(path.c_str(), X_OK) == 0 && IsElf(LeadingBytes(path, 5), elfClass);
}

} // namespace

std::optional<std::uint16_t> ProgramMachine(std::string_view program)
{
    return PeMachineOf(LeadingBytes(posix::ResolvePath(program), kPeHeaderBytes));
}

// Wine comes in two layouts. Built as Wine itself installs, `wine` is the
// loader: a 32-bit ELF program runs 32-bit games. Debian (and Ubuntu) make
// it a script in BIN that runs the 32-bit loader BIN/../lib/wine/wine,
// which the wine32:i386 package installs, when it is there, and else
// wine64 beside it, which runs no 32-bit program (and still exits with 0).
Wine32Bit WineRuns32Bit()
{
    const std::string wine = FoundOnPath("wine");
    if (wine.empty())
        return Wine32Bit::Unknown;
    char* realWine = ::realpath(wine.c_str(), nullptr);
    if (!realWine)
        return Wine32Bit::Unknown;
    const std::string real = realWine;
    std::free(realWine);
    const std::string bytes = LeadingBytes(real, 5);
    if (IsElf(bytes, 1))
        return Wine32Bit::Present;
    if (!bytes.starts_with("#!"))
        return Wine32Bit::Unknown;
    const std::string libWine = posix::ParentOf(posix::ParentOf(real)) + "/lib/wine/";
    if (!IsRunnableElf(libWine + "wine64", 2))
        return Wine32Bit::Unknown;
    return IsRunnableElf(libWine + "wine", 1) ? Wine32Bit::Present : Wine32Bit::Missing;
}

// Linux has no minimised start of its own: the window style is the started
// program's business (Wine opens the game as it likes).
TaskId Shell(std::string_view program, int /*windowStyle*/)
{
    const std::string path = posix::ResolvePath(program);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        throw RuntimeError(posix::ErrorFromErrno(errno, errFileNotFound));
    if (!S_ISREG(st.st_mode))
        throw RuntimeError(errPathFileAccess);

    const bool windows = IsWindowsExecutable(path);
    if (!windows && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        throw RuntimeError(errPermissionDenied);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The game lives on in a session of its own after this program ends, with
    // the signal state of a freshly started program.
    sigset_t none, inherited;
    sigemptyset(&none);
    sigemptyset(&inherited);
    for (const int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM})
        sigaddset(&inherited, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &inherited);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc;
    if (windows) {
        char wine[] = "wine";
        char* argv[] = {wine, const_cast<char*>(path.c_str()), nullptr};
        GameEnvironment environment(path);
        rc = ::posix_spawnp(&pid, wine, nullptr, &attr, argv, environment.Get());
    } else {
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        rc = ::posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, environ);
    }
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw RuntimeError(posix::ErrorFromErrno(rc, errFileNotFound));

    {
        // A number that an earlier task had is this task's now.
        EndedTasks& ended = Ended();
        const std::lock_guard lock(ended.mutex);
        ended.status.erase(pid);
        ended.unwatched.erase(pid);
    }
    // Its exit must not leave a zombie behind while this program runs, and
    // the launch asks how it ended.
    try {
        std::thread([pid] {
            int status = 0;
            pid_t waited;
            while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            if (waited != pid)
                return;
            EndedTasks& ended = Ended();
            const std::lock_guard lock(ended.mutex);
            ended.status[pid] = StatusCode(status);
        }).detach();
    } catch (const std::system_error&) {
        // The game has started all the same: TaskExitStatus reaps it.
        EndedTasks& ended = Ended();
        const std::lock_guard lock(ended.mutex);
        ended.unwatched.insert(pid);
    }
    return pid;
}

std::optional<int> TaskExitStatus(TaskId task)
{
    EndedTasks& ended = Ended();
    const std::lock_guard lock(ended.mutex);
    if (ended.unwatched.contains(task)) {
        int status = 0;
        if (::waitpid(static_cast<pid_t>(task), &status, WNOHANG) != static_cast<pid_t>(task))
            return std::nullopt;
        ended.unwatched.erase(task);
        ended.status[task] = StatusCode(status);
    }
    const auto found = ended.status.find(task);
    if (found == ended.status.end())
        return std::nullopt;
    return found->second;
}

} // namespace zandrel
