// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "support/TestSupport.h"

#include <sys/stat.h>

namespace zandrel::test {

// Compares device and inode with those behind each of the process's descriptors, so a file opened
// under another name or through a link counts too. A path that stat fails on counts as not held.
bool HeldOpen(const fs::path& path)
{
    struct stat file;
    if (::stat(path.c_str(), &file) != 0)
        return false;
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", error)) {
        struct stat open;
        if (::stat(fd.path().c_str(), &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino)
            return true;
    }
    return false;
}

} // namespace zandrel::test
