// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FileCopy.h"

#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"
#include "platform/posix/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace zandrel {
namespace {

using posix::Fd;

[[noreturn]] void Fail(int err, int whenMissing = errPathFileAccess)
{
    throw RuntimeError(posix::ErrorFromErrno(err, whenMissing));
}

// Moves the data in the kernel where it can (copy_file_range, then sendfile)
// and falls back to plain reads and writes where neither is offered.
void CopyData(int in, int out)
{
    // No reservation with fallocate: on ext4 it made the kernel copy slower
    // and erratic (0.25 to 2.5 s for 1 GiB, against 0.35 s without). The
    // free space is checked before the copy instead.
    enum { kCopyRange, kSendfile, kReadWrite } how = kCopyRange;
    constexpr std::size_t kChunk = std::size_t(1) << 30;
    for (;;) {
        ssize_t n;
        if (how == kCopyRange) {
            n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
                how = kSendfile;
                continue;
            }
        } else if (how == kSendfile) {
            n = ::sendfile(out, in, nullptr, kChunk);
            if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {
                how = kReadWrite;
                continue;
            }
        } else {
            char buffer[1 << 16];
            n = ::read(in, buffer, sizeof buffer);
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    Fail(errno);
                }
                done += w;
            }
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (n == 0)
            return;
    }
}

std::string TemporaryName(const std::string& folder, const std::string& destination)
{
    static std::atomic<unsigned> counter{0};
    const auto slash = destination.rfind('/');
    const std::string base = slash == std::string::npos ? destination : destination.substr(slash + 1);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".zandrel-%ld-%u-%lx", static_cast<long>(::getpid()), counter++,
        static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return (folder.back() == '/' ? folder : folder + '/') + '.' + base + suffix;
}

// Removes a named temporary file unless it has been renamed into place.
struct TemporaryFile {
    std::string name;
    ~TemporaryFile()
    {
        if (!name.empty())
            ::unlink(name.c_str());
    }
};

// Gives the copy the old file's permissions and owner, then makes its data
// durable before it takes the old file's place.
void Finish(int out, const struct stat* replaced)
{
    if (replaced) {
        ::fchmod(out, replaced->st_mode & 07777);
        if (::geteuid() == 0)
            [[maybe_unused]] const int ignored = ::fchown(out, replaced->st_uid, replaced->st_gid);
    }
    if (::fsync(out) != 0)
        Fail(errno);
}

// Writes a whole copy of in into a new file of folder and returns its name.
std::string WriteTemporaryCopy(int in, const std::string& folder, const std::string& to, const struct stat* replaced)
{
    // An anonymous file leaves nothing behind if the process is killed while
    // the data is still being written; it gets a name only once it is whole.
    {
        Fd out(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (out.Get() >= 0) {
            CopyData(in, out.Get());
            Finish(out.Get(), replaced);
            const std::string self = "/proc/self/fd/" + std::to_string(out.Get());
            for (;;) {
                std::string name = TemporaryName(folder, to);
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    return name;
                if (errno != EEXIST)
                    break;
            }
            // No /proc to name it by: copy again the ordinary way.
            if (::lseek(in, 0, SEEK_SET) != 0)
                Fail(errno);
        }
    }

    TemporaryFile temporary;
    Fd out;
    while (out.Get() < 0) {
        temporary.name = TemporaryName(folder, to);
        out.Reset(::open(temporary.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        if (out.Get() < 0) {
            const int err = errno;
            temporary.name.clear();
            if (err != EEXIST)
                Fail(err, errPathNotFound);
        }
    }
    CopyData(in, out.Get());
    Finish(out.Get(), replaced);
    const int fd = out.Get();
    out.Release();
    if (::close(fd) != 0)
        Fail(errno);
    return std::exchange(temporary.name, {});
}

} // namespace

void FileCopy(std::string_view source, std::string_view destination)
{
    const std::string from = posix::ResolvePath(source);
    const std::string to = posix::ResolvePath(destination);
    const std::string folder = posix::ParentOf(to);

    struct stat fromStat;
    const Fd in = posix::OpenRegularFile(from, fromStat);

    struct stat folderStat;
    if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
        throw RuntimeError(errPathNotFound);

    struct stat toStat;
    const bool replacing = ::stat(to.c_str(), &toStat) == 0;
    if (replacing) {
        if (S_ISDIR(toStat.st_mode))
            throw RuntimeError(errPathFileAccess);
        if (toStat.st_dev == fromStat.st_dev && toStat.st_ino == fromStat.st_ino)
            return;
        // The write bits are the file's own "read-only" mark; root would
        // otherwise write straight through it.
        if ((toStat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw RuntimeError(errPathFileAccess);
    }

    // The old file stays until the new one is whole, so the whole size must
    // be free beside it; a full disk is then told before anything is written.
    // A disk that fills during the copy all the same fails the copy there.
    struct statvfs space;
    if (::statvfs(folder.c_str(), &space) == 0) {
        const unsigned long long blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
        if (blocks * space.f_frsize < static_cast<unsigned long long>(fromStat.st_size))
            throw RuntimeError(errDiskFull);
    }

    TemporaryFile temporary{WriteTemporaryCopy(in.Get(), folder, to, replacing ? &toStat : nullptr)};
    if (::rename(temporary.name.c_str(), to.c_str()) != 0)
        Fail(errno);
    temporary.name.clear();

    // The new name is durable only once the folder itself is on disk.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace zandrel
