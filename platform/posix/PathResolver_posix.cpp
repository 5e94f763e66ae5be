// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/posix/PathResolver.h"

#include "platform/Text.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace zandrel::posix {
namespace {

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

std::string LeafOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace zandrel::posix
