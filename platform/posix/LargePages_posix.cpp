// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace zandrel {

void PreferLargePages(void* block, std::size_t bytes) noexcept
{
#ifdef MADV_HUGEPAGE
    // Only whole 2 MiB pages inside the block can be large ones.
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLarge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace zandrel
