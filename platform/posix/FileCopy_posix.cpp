// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FileCopy.h"

#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"
#include "platform/posix/PosixError.h"
#include "platform/posix/RegularFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

constexpr std::string_view kTemporaryTag = ".zandrel-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryDigits = 8;

// A copy's temporary is named after its target, beside it:
// "name.bfa.zandrel-0123ABCD.tmp", as the Windows copy names its own, so
// that clean-up can tell our files from the player's.
std::string TemporaryLeaf(const std::string& targetLeaf)
{
    static std::atomic<unsigned> counter{0};
    // Different in each process and at each try; creating with O_EXCL (or
    // linkat) settles the rare name that is taken all the same.
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long mixed = (now ^ (static_cast<unsigned long long>(::getpid()) << 20)) * 0x9E3779B97F4A7C15ull
        + counter++;
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(mixed >> 32));
    return targetLeaf + std::string(kTemporaryTag) + digits + std::string(kTemporaryEnd);
}

bool IsTemporaryOf(std::string_view leaf, std::string_view targetLeaf)
{
    if (leaf.size() != targetLeaf.size() + kTemporaryTag.size() + kTemporaryDigits + kTemporaryEnd.size()
        || !leaf.starts_with(targetLeaf) || !leaf.ends_with(kTemporaryEnd))
        return false;
    leaf.remove_prefix(targetLeaf.size());
    if (!leaf.starts_with(kTemporaryTag))
        return false;
    leaf.remove_prefix(kTemporaryTag.size());
    for (std::size_t i = 0; i < kTemporaryDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(leaf[i])))
            return false;
    return true;
}

// A running copy holds an exclusive flock on its temporary from before the
// file has a name until it has been renamed into place. The lock goes with
// the process however it ends, so a file of our name form that can be
// locked is the leftover of a copy that was killed. Returns false when
// another process holds the file already. A file system that keeps no locks
// at all (ENOLCK and the like) leaves the copy unheld: clean-up cannot lock
// there either, so it never takes the file.
bool Hold(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        return errno != EWOULDBLOCK;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the leftovers of killed copies to the same target: files of our
// name form that no running copy holds. A player's own files never match
// the form. Clean-up never fails an install: what cannot be removed now is
// tried again at the next one.
void RemoveLeftovers(const std::string& folder, const std::string& targetLeaf)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing))
        if (IsTemporaryOf(entry->d_name, targetLeaf))
            leftovers.emplace_back(entry->d_name);
    const int dir = ::dirfd(listing);
    for (const std::string& leaf : leftovers) {
        Fd file(::openat(dir, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.Get() < 0 && errno == EACCES)
            file.Reset(::openat(dir, leaf.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened, named;
        if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            continue;
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // The name may have gone to another file since it was opened (its
        // copy renamed it into place and a new copy drew the same name).
        if (::fstatat(dir, leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            ::unlinkat(dir, leaf.c_str(), 0);
    }
    ::closedir(listing);
}

// A named temporary file, held open (and locked) until it has been renamed
// into place; removed unless it has been.
struct TemporaryFile {
    std::string name;
    Fd fd;
    TemporaryFile() = default;
    TemporaryFile(TemporaryFile&& other) noexcept : name(std::exchange(other.name, {})), fd(std::move(other.fd)) {}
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
        // A file system that cannot hold the mode refuses it with EPERM
        // (vfat, ntfs-3g without permissions, many FUSE file systems): there
        // the copy keeps what the folder gives every file, as the old one
        // had, and the install goes on. Any other failure is the disk's.
        if (::fchmod(out, replaced->st_mode & 07777) != 0 && errno != EPERM && errno != EOPNOTSUPP)
            Fail(errno);
        if (::geteuid() == 0)
            [[maybe_unused]] const int ignored = ::fchown(out, replaced->st_uid, replaced->st_gid);
    }
    if (::fsync(out) != 0)
        Fail(errno);
}

// Writes a whole copy of in into a new file of folder, beside the target
// named targetLeaf, and returns it named and held.
TemporaryFile WriteTemporaryCopy(int in, const std::string& folder, const std::string& targetLeaf,
    const struct stat* replaced)
{
    const std::string prefix = folder.back() == '/' ? folder : folder + '/';
    TemporaryFile temporary;

    // An anonymous file leaves nothing behind if the process is killed while
    // the data is still being written; it is held before it gets a name once
    // it is whole, so even then clean-up leaves it to this copy.
    temporary.fd.Reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (temporary.fd.Get() >= 0) {
        Hold(temporary.fd.Get());
        CopyData(in, temporary.fd.Get());
        Finish(temporary.fd.Get(), replaced);
        const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd.Get());
        for (;;) {
            std::string name = prefix + TemporaryLeaf(targetLeaf);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary.name = std::move(name);
                return temporary;
            }
            if (errno != EEXIST)
                break;
        }
        // The anonymous file cannot be named (no /proc, or the link refused): copy again the ordinary way.
        temporary.fd.Reset();
        if (::lseek(in, 0, SEEK_SET) != 0)
            Fail(errno);
    }

    // A file system without anonymous files (vfat, ntfs-3g, FUSE): the file
    // has its name from the start, and a kill leaves it for the next
    // install's clean-up to remove.
    for (;;) {
        std::string name = prefix + TemporaryLeaf(targetLeaf);
        Fd out(::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        if (out.Get() < 0) {
            if (errno == EEXIST)
                continue;
            Fail(errno, errPathNotFound);
        }
        // Another install's clean-up may have taken the file between its
        // creation and the lock: it removes the name, and this copy draws
        // another.
        struct stat opened, named;
        if (!Hold(out.Get()) || ::fstat(out.Get(), &opened) != 0 || ::stat(name.c_str(), &named) != 0
            || !SameFile(opened, named))
            continue;
        temporary.name = std::move(name);
        temporary.fd.Reset(out.Get());
        out.Release();
        break;
    }
    CopyData(in, temporary.fd.Get());
    Finish(temporary.fd.Get(), replaced);
    return temporary;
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

    // Earlier copies' leftovers go first: a killed copy's whole temporary
    // may be what takes the free space.
    const std::string targetLeaf = posix::LeafOf(to);
    RemoveLeftovers(folder, targetLeaf);

    // The old file stays until the new one is whole, so the whole size must
    // be free beside it; a full disk is then told before anything is written.
    // A disk that fills during the copy all the same fails the copy there.
    struct statvfs space;
    if (::statvfs(folder.c_str(), &space) == 0) {
        const unsigned long long blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
        if (blocks * space.f_frsize < static_cast<unsigned long long>(fromStat.st_size))
            throw RuntimeError(errDiskFull);
    }


    TemporaryFile temporary = WriteTemporaryCopy(in.Get(), folder, targetLeaf, replacing ? &toStat : nullptr);
    if (::rename(temporary.name.c_str(), to.c_str()) != 0)
        Fail(errno);
    temporary.name.clear();
    // The data was made durable by fsync, which is where a write error shows.
    temporary.fd.Reset();

    // The new name is durable only once the folder itself is on disk. A
    // failure of the disk there (EIO, and ENOSPC or EDQUOT for the folder's
    // own blocks) means the install may not survive a crash: it is told, and
    // installing again writes it anew. A folder this user may not open, or a
    // file system that does not sync folders (EINVAL, EROFS, ENOTSUP: some
    // FUSE and network ones), leaves the rename as the system keeps it,
    // which nothing here can change.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0 && ::fsync(dir.Get()) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT))
        Fail(errno);
}

void CreateFoldersFor(std::string_view file)
{
    const std::string path = posix::ParentOf(posix::ResolvePath(file));
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            throw RuntimeError(errPathNotFound);
        if (end == std::string::npos)
            break;
    }
    struct stat made;
    if (::stat(path.c_str(), &made) != 0 || !S_ISDIR(made.st_mode))
        throw RuntimeError(errPathNotFound);
}

} // namespace zandrel
