// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The Win32 calls themselves: std::filesystem would bring libstdc++'s whole
// locale library into the program (some 800 KB of its 1.2 MB).
#include "platform/DirectoryReading.h"

#include "platform/RuntimeError.h"
#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

namespace zandrel {

// Lists a folder's subfolders through a wildcard search, and finds the root that a path belongs
// to. Paths come in as narrow text, are widened for the system calls, and the names found are
// narrowed again. A folder that refuses the search gives an empty list, while other failures
// mostly raise errDeviceUnavailable. The root is worked out from the text alone, without asking
// the system.
const char kPathSeparator = '\\';

std::vector<std::string> ReadSubdirectories(std::string_view directory)
{
    std::wstring pattern = windows::Wide(directory);
    // "C:\" keeps its one backslash and becomes "C:\*"; an empty directory leaves just "*", which
    // searches the current folder.
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';

    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // Read before GetFileAttributesW below, which may replace the thread's last error.
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED)
            return names;
        // An empty drive root has not even "." and "..".
        const DWORD attributes = ::GetFileAttributesW(windows::Wide(directory).c_str());
        if (error == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return names;
        throw RuntimeError(errDeviceUnavailable);
    }
    do {
        const std::wstring_view name(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..")
            continue;
        names.push_back(windows::Narrow(name));
    } while (::FindNextFileW(search, &found));
    // Read before FindClose can replace it. A search that stopped for another reason than running
    // out of entries throws, so a partial list is never returned.
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES)
        throw RuntimeError(errDeviceUnavailable);
    return names;
}

std::string FileSystemRootOf(std::string_view path)
{
    // "C:\...", "\\server\share\...", "\..."
    if (path.size() >= 2 && path[1] == ':')
        return std::string(path.substr(0, 2)) + "\\";
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
        // Each pass steps over one part and its separator. In "\\server\share\x" i goes from 2 to
        // 9 to 15, giving "\\server\share\"; without the "\x" it ends one past the text, so the
        // cut is clamped and the backslash added.
        std::size_t i = 2;
        for (int part = 0; part < 2 && i <= path.size(); ++part) {
            while (i < path.size() && !separator(path[i]))
                ++i;
            ++i;
        }
        std::string root(path.substr(0, std::min(i, path.size())));
        if (root.empty() || !separator(root.back()))
            root += '\\';
        return root;
    }
    if (!path.empty() && separator(path[0]))
        return "\\";
    return {};
}

} // namespace zandrel
