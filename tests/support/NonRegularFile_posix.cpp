// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "support/TestSupport.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel::test {

// The filesystem calls throw on failure, so made_ is set after them; a failed mkfifo only leaves
// it false, and the destructor then removes nothing.
ScopedSpecialFile::ScopedSpecialFile(SpecialFile kind, fs::path at, const fs::path& folder)
    : at_(std::move(at))
{
    switch (kind) {
    case SpecialFile::NamedPipe:
        made_ = ::mkfifo(at_.c_str(), 0644) == 0;
        break;
    case SpecialFile::LinkToEndlessDevice:
        fs::create_symlink("/dev/zero", at_);
        made_ = true;
        break;
    case SpecialFile::LinkToFolder:
        fs::create_directory_symlink(folder, at_);
        made_ = true;
        break;
    case SpecialFile::LinkToFile:
        // Here folder is the target file's path; it need not exist for the link to be made.
        fs::create_symlink(folder, at_);
        made_ = true;
        break;
    }
}

ScopedSpecialFile::~ScopedSpecialFile()
{
    std::error_code ignored;
    // Removes the link itself, not its target.
    if (made_)
        fs::remove(at_, ignored);
}

ScopedSmallDisk::ScopedSmallDisk(fs::path at)
    : at_(std::move(at))
{
    fs::create_directory(at_);
    // Without root the folder made above stays, unmounted; the destructor only undoes a mount.
    if (::geteuid() != 0) {
        why_ = "mounting a small disk needs root";
        return;
    }
    made_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!made_)
        why_ = std::string("this machine refuses to mount a tmpfs: ") + std::strerror(errno);
}

ScopedSmallDisk::~ScopedSmallDisk()
{
    // MNT_DETACH takes the mount off the tree at once, even while files on it are open.
    if (made_)
        ::umount2(at_.c_str(), MNT_DETACH);
}

} // namespace zandrel::test
