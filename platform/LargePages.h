// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace zandrel {

// Asks the system to back a large block that is about to be written with
// large pages, where it offers them: a huge catalogue then costs a few
// hundred page faults instead of tens of thousands. Only a hint; nothing
// changes where it is not taken.
void PreferLargePages(void* block, std::size_t bytes) noexcept;

} // namespace zandrel
