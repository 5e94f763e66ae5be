// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/LargePages.h"

namespace zandrel {

// Windows gives large pages only to a process holding a privilege that
// ordinary users lack; the hint is not worth asking for it.
void PreferLargePages(void*, std::size_t) noexcept {}

} // namespace zandrel
