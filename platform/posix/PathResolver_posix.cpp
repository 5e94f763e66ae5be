// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/posix/PathResolver.h"

#include "platform/RuntimeError.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace zandrel::posix {
namespace {

char16_t FoldCase(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    return c;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder that matches name ignoring case; the first in sorted
// order when the folder holds several, so the choice never depends on the
// order the file system lists them in.
std::string MatchIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return name;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualsIgnoringCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return name;
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()))
        return true;
    const std::u16string wa = Utf8ToUtf16(a);
    const std::u16string wb = Utf8ToUtf16(b);
    return wa.size() == wb.size()
        && std::equal(wa.begin(), wa.end(), wb.begin(), [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

std::string ResolvePath(std::string_view path)
{
    const bool absolute = !path.empty() && path[0] == '/';
    std::string result(absolute ? 1 : 0, '/');

    std::size_t i = 0;
    bool lookUp = true; // once a component is missing, nothing below it exists
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/')
            ++i;
        std::size_t j = i;
        while (j < path.size() && path[j] != '/')
            ++j;
        if (j == i)
            break;
        std::string component(path.substr(i, j - i));
        const std::string folder = result;
        std::string candidate = folder.empty() ? component
            : folder.back() == '/'             ? folder + component
                                               : folder + '/' + component;
        if (lookUp && component != "." && component != ".." && !Exists(candidate)) {
            const std::string match = MatchIgnoringCase(folder, component);
            if (match != component)
                candidate = folder.empty() ? match : folder.back() == '/' ? folder + match : folder + '/' + match;
            else
                lookUp = false;
        }
        result = std::move(candidate);
        i = j;
    }
    if (result.empty())
        result.push_back('.');
    return result;
}

std::string ParentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

int ErrorFromErrno(int err, int whenMissing)
{
    switch (err) {
    case ENOENT: return whenMissing;
    case ENOTDIR: return errPathNotFound;
    case EACCES:
    case EPERM: return errPermissionDenied;
    case ENOSPC:
    case EDQUOT: return errDiskFull;
    case EIO: return errDeviceIO;
    case ENOMEM: return errOutOfMemory;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return errDeviceUnavailable;
    case EBUSY:
    case ETXTBSY: return errPermissionDenied;
    default: return errPathFileAccess;
    }
}

} // namespace zandrel::posix
