// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/Paths.h"

#include <windows.h>

namespace zandrel::windows {

// Splits, compares and resolves path text without opening any file. FullPath and Environment ask
// Windows twice, first for the length with its terminator, then for the text, and give "" if the
// value outgrew the buffer in between. The views that FolderPart returns may point into the
// caller's string, which must then outlive them.
std::wstring FullPath(const std::wstring& path)
{
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return {};
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return {};
    full.resize(written);
    return full;
}

bool SameName(std::wstring_view a, std::wstring_view b)
{
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

std::wstring_view FolderPart(std::wstring_view path)
{
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring_view::npos)
        return L".";
    // A root keeps its separator: "C:\a" gives "C:\", because "C:" alone would mean the current
    // folder on that drive.
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::wstring_view LeafPart(std::wstring_view path)
{
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

bool IsInside(std::wstring_view path, std::wstring_view folder)
{
    // Trailing separators go first, so the root "C:\" becomes "C:" and the test below finds its
    // "\" at index 2.
    while (!folder.empty() && folder.back() == L'\\')
        folder.remove_suffix(1);
    // The separator test keeps "C:\ab" out of "C:\a"; the size test excludes the folder itself,
    // even written as "C:\a\".
    return !folder.empty() && path.size() > folder.size() + 1 && path[folder.size()] == L'\\'
        && SameName(path.substr(0, folder.size()), folder);
}

std::wstring Environment(const wchar_t* name)
{
    const DWORD length = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0)
        return {};
    std::wstring value(length, L'\0');
    const DWORD written = ::GetEnvironmentVariableW(name, value.data(), length);
    if (written == 0 || written >= length)
        return {};
    value.resize(written);
    return value;
}

} // namespace zandrel::windows
