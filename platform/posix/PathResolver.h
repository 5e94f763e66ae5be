// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel::posix {

// The file a path GamePath made means here: a component missing with its
// exact case is matched ignoring case, as Wine does, and one that matches
// nothing is kept as written (a file yet to be created).
std::string ResolvePath(std::string_view path);

// What comes before a path's last slash ("." when none, "/" for the root),
// and what comes after it.
std::string ParentOf(const std::string& path);
std::string LeafOf(const std::string& path);

} // namespace zandrel::posix
