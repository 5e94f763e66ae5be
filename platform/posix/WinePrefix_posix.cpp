// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/posix/WinePrefix.h"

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
        if (folder == "/")
            break;
        const std::size_t slash = folder.find_last_of('/');
        folder = slash == 0 ? "/" : folder.substr(0, slash == std::string::npos ? 0 : slash);
    }
    return {};
}

} // namespace zandrel::posix
