// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace zandrel::posix {

// Wine marks a prefix with its C: drive and its system registry: the nearest
// folder at or above the given absolute folder that holds both, by its names
// as given (links are not resolved); empty when there is none.
std::string PrefixAbove(std::string folder);

} // namespace zandrel::posix
