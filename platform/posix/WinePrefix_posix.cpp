// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/posix/WinePrefix.h"

#include "platform/posix/PathResolver.h"

#include <sys/stat.h>

namespace zandrel::posix {
namespace {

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

} // namespace

std::string PrefixAbove(std::string folder)
{
    while (!folder.empty()) {
        const std::string base = folder == "/" ? std::string() : folder;
        if (IsFolder(base + "/drive_c") && IsFile(base + "/system.reg"))
            return folder;
        if (folder == "/" || folder.find('/') == std::string::npos)
            break;
        folder = ParentOf(folder);
    }
    return {};
}

} // namespace zandrel::posix
