// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel::posix {

// Turns a path the program built (see GamePath: by then a backslash is a
// separator only where the program or the catalogue wrote it, and has become
// a slash) into the file that path means here: runs of slashes count as one,
// and a component that does not exist with its exact case is matched against
// its folder's entries ignoring case, as Wine does. A backslash left in a
// name is a character of that name. A component that matches nothing is kept
// as written, so the result also names files that are yet to be created.
std::string ResolvePath(std::string_view path);

// The folder part and the last component of a resolved path.
std::string ParentOf(const std::string& path);

// Equal ignoring the case of ASCII and Latin-1 letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Maps errno to the run time's error number.
int ErrorFromErrno(int err, int whenMissing);

} // namespace zandrel::posix
