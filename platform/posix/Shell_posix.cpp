// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Shell.h"

#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Wine marks a prefix with its C: drive and its system registry; the nearest
// folder above the game holding both is the prefix the game was installed in.
std::string PrefixAbove(std::string folder)
{
    while (!folder.empty()) {
        const std::string base = folder == "/" ? std::string() : folder;
        if (IsFolder(base + "/drive_c") && IsFile(base + "/system.reg"))
            return folder;
        if (folder == "/")
            break;
        const std::size_t slash = folder.find_last_of('/');
        folder = slash == 0 ? "/" : folder.substr(0, slash == std::string::npos ? 0 : slash);
    }
    return {};
}

bool HasParentStep(const std::string& path)
{
    return path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos ||
        path.ends_with("/..");
}

// The prefix of the game's folder as the user named it, and failing that as
// it really lies, so that a link to a game inside a prefix finds it too. A
// ".." step would make the names above it lie about where the folder is.
std::string WinePrefixOf(const std::string& program)
{
    std::string folder = posix::ParentOf(program);
    if (folder.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return {};
        folder = std::string(cwd) + "/" + folder;
    }
    std::string prefix = HasParentStep(folder) ? std::string() : PrefixAbove(folder);
    if (prefix.empty()) {
        if (char* real = ::realpath(folder.c_str(), nullptr)) {
            prefix = PrefixAbove(real);
            std::free(real);
        }
    }
    return prefix;
}

// The environment the game starts with: this program's own, plus the game's
// prefix when none was chosen. Without it Wine would use ~/.wine, where the
// game is not installed; a prefix the user set is theirs to keep.
class GameEnvironment {
public:
    explicit GameEnvironment(const std::string& program)
    {
        const char* set = std::getenv("WINEPREFIX");
        std::string prefix;
        if (!set || !*set)
            prefix = WinePrefixOf(program);
        if (!prefix.empty())
            variable_ = "WINEPREFIX=" + prefix;
        for (char** e = environ; *e; ++e) {
            if (!variable_.empty() && std::strncmp(*e, "WINEPREFIX=", 11) == 0)
                continue;
            entries_.push_back(*e);
        }
        if (!variable_.empty())
            entries_.push_back(variable_.data());
        entries_.push_back(nullptr);
    }
    GameEnvironment(const GameEnvironment&) = delete;
    GameEnvironment& operator=(const GameEnvironment&) = delete;

    char** Get() { return entries_.data(); }

private:
    std::string variable_;
    std::vector<char*> entries_;
};

} // namespace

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

    // Nobody waits for the game, but its exit must not leave a zombie behind
    // while this program keeps running.
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

} // namespace zandrel
