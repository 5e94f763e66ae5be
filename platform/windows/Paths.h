// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel::windows {

// The full path the system makes of a path ("C:\\a\.\b" is "C:\a\b"), or ""
// when it cannot make one.
std::wstring FullPath(const std::wstring& path);

// Equal as the file system compares names: ordinal, ignoring case.
bool SameName(std::wstring_view a, std::wstring_view b);

// What comes before a path's last separator ("\" or "/"; a drive's root
// keeps its own, "." when there is none), and what comes after it.
std::wstring_view FolderPart(std::wstring_view path);
std::wstring_view LeafPart(std::wstring_view path);

// True when path lies inside folder (both full paths), at any depth.
bool IsInside(std::wstring_view path, std::wstring_view folder);

// An environment variable's value, "" when it is not set.
std::wstring Environment(const wchar_t* name);

} // namespace zandrel::windows
