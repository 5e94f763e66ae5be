#include "platform/Shell.h"

#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
        rc = ::posix_spawnp(&pid, wine, nullptr, &attr, argv, environ);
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
