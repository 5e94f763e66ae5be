// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// The names of the subdirectories of directory, in no particular order
// (links to directories count). A directory the user may not read has none.
// Raises 68 when the directory cannot be read at all.
std::vector<std::string> ReadSubdirectories(std::string_view directory);

// The separator the platform writes between a path's components.
extern const char kPathSeparator;

// The root of the file system a path lies on: "C:\", "/".
std::string FileSystemRootOf(std::string_view path);

} // namespace zandrel
