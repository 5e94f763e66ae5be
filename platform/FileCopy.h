// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/RuntimeError.h"

#include <string_view>

namespace zandrel {

// Copies source over destination, both paths as GamePath makes them.
// The destination is replaced in one step: it holds either its old content or
// the whole new one, never a part, whatever happens during the copy (a full
// disk, an I/O error, the process killed). A destination that does not exist
// is created; a read-only one is refused with 75, even for an administrator.
// What earlier copies killed midway left beside the destination is removed
// first, and only what was ours: a file of the copy's name form, never
// through a link. The copy follows no link of the destination's own.
// Errors: 53 source missing, 76 folder missing, 75 a folder or read-only,
// 61 disk full, 70 denied or in use, 57 I/O; CopyRefused when the folder or
// the file refuses this process for want of rights.
void FileCopy(std::string_view source, std::string_view destination);

// A copy refused for want of rights (70), which an administrator's could
// overcome; a file another program holds open is refused with a plain 70.
class CopyRefused : public RuntimeError {
public:
    CopyRefused()
        : RuntimeError(errPermissionDenied)
    {
    }
};

// Creates the folders above a file that are missing; raises 76 when one
// cannot be made.
void CreateFoldersFor(std::string_view file);

// Runs FileCopy (source, destination as full paths) in this program's
// elevated helper, after Windows' own prompt: the player's consent, or an
// administrator's password on a standard account. Raises the helper's error,
// 70 when the prompt is declined, and 70 at once where there is no prompt
// (every system but Windows).
void ElevatedFileCopy(std::string_view source, std::string_view destination);

} // namespace zandrel
