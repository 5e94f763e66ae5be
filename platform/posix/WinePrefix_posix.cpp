// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/posix/WinePrefix.h"

#include "platform/posix/PathResolver.h"
#include "platform/RuntimeError.h"
#include "platform/posix/RegularFile.h"

#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel::posix {
namespace {

// Recognises a Wine prefix on disk and climbs from a folder to the nearest one. PrefixAbove puts
// each level to IsWinePrefix, which wants both the windows folder and a system.reg that opens with
// Wine's own text. Whatever cannot be examined counts as no prefix rather than as an error.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Wine writes its registry files with this first line; an empty file or a
// pipe by that name is no registry.
bool IsWineRegistry(const std::string& path)
{
    static constexpr std::string_view kMark = "WINE REGISTRY Version ";
    try {
        struct stat st;
        const Fd fd = OpenRegularFile(path, st);
        char start[kMark.size()];
        std::size_t done = 0;
        // One read may deliver fewer bytes than asked, so the loop gathers until the buffer is
        // full; a file that ends sooner is too short to match.
        while (done < sizeof start) {
            const ssize_t n = ::read(fd.Get(), start + done, sizeof start - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return std::string_view(start, sizeof start) == kMark;
    } catch (const RuntimeError&) {
        return false;
    }
}

} // namespace

bool IsWinePrefix(const std::string& folder)
{
    // For "/" the base is empty, so the joined name is "/drive_c/windows" and not
    // "//drive_c/windows".
    const std::string base = folder == "/" ? std::string() : folder;
    return IsFolder(base + "/drive_c/windows") && IsWineRegistry(base + "/system.reg");
}

std::string PrefixAbove(std::string folder)
{
    while (!folder.empty()) {
        if (IsWinePrefix(folder))
            return folder;
        // The root itself has been tested by now, and a name without a slash has nothing above it
        // to climb to.
        if (folder == "/" || folder.find('/') == std::string::npos)
            break;
        folder = ParentOf(folder);
    }
    return {};
}

} // namespace zandrel::posix
