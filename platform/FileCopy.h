// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace zandrel {

// Copies source over destination, both paths as GamePath makes them.
// The destination is replaced in one step: it holds either its old content or
// the whole new one, never a part, whatever happens during the copy (a full
// disk, an I/O error, the process killed). A destination that does not exist
// is created; a read-only one is refused with 75, even for an administrator.
// Errors: 53 source missing, 76 folder missing, 75 a folder or read-only,
// 61 disk full, 70 denied, 57 I/O.
// On Windows, a copy over a game's Data\BFAS\MainCar7.bfa writes the file
// that the game reads (its VirtualStore copy, where there is one), and a
// copy that the game's folder refuses this process runs elevated once the
// player consents in Windows' prompt (platform/windows/VirtualStore.h,
// ElevatedCopy.h).
void FileCopy(std::string_view source, std::string_view destination);

} // namespace zandrel
