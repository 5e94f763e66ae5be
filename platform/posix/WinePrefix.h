// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace zandrel::posix {

// Whether a folder is a Wine prefix by Wine's own marks: a C: drive holding
// Wine's windows folder, and a system registry that Wine wrote (its first
// line); an empty drive_c and an empty system.reg are no prefix.
bool IsWinePrefix(const std::string& folder);

// The nearest folder at or above the given absolute folder that is a
// prefix, by its names as given (links are not resolved); empty when there
// is none.
std::string PrefixAbove(std::string folder);

} // namespace zandrel::posix
