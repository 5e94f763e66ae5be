// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/Drives.h"

#include <string>
#include <string_view>
#include <vector>

namespace zandrel::posix {

// One line of /proc/self/mountinfo, with its escapes (\040 and the like) undone.
struct MountEntry {
    unsigned major = 0, minor = 0;
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The drives a user would recognise among the mounts: the root, a separate
// /home, removable media under /media, /run/media and /mnt, and network
// shares, never a pseudo file system. Each is labelled from the links in
// labelFolder (/dev/disk/by-label) that lead to its device. Nothing here asks
// a mounted file system anything, so a dead share cannot make it wait.
std::vector<DriveInfo> DrivesFromMounts(const std::vector<MountEntry>& mounts, const std::string& labelFolder);

} // namespace zandrel::posix
