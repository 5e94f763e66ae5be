// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/WritingFacts.h"

namespace zandrel {

// Which file the copy writes first.
enum class CopyTarget {
    RealFile,         // the game's own file
    VirtualStoreCopy, // the player's VirtualStore copy of it
};

// What follows when that write is refused for want of rights.
enum class WhenRefused {
    Fail,                    // the copy's failure
    WriteVirtualStoreCopy,   // what Windows does for the game itself: write (create) its VirtualStore copy
    AskConsent,              // the consent prompt, then the elevated helper
    AskAdministratorPassword // the credential prompt, then the elevated helper
};

struct CopyPlan {
    CopyTarget target = CopyTarget::RealFile;
    WhenRefused whenRefused = WhenRefused::Fail;
    friend bool operator==(const CopyPlan&, const CopyPlan&) = default;
};

// True when Windows will virtualize the game: an old program (no level
// asked in its manifest, not marked to run as administrator) run with a
// token that virtualization applies to (UAC and the policy on, not a full
// token), on a file in a folder Windows virtualizes.
bool GameRunsVirtualized(const WritingFacts& facts);

// Where the pack goes so that the game reads it, and how it gets there:
// - the game runs virtualized and its VirtualStore copy exists: that copy,
//   which the game reads first; it is the player's own, so no prompt;
// - the game runs virtualized and has no VirtualStore copy yet: the real
//   file, and when the folder refuses it, the VirtualStore copy, created;
// - otherwise the real file, and when that is refused for want of rights,
//   one prompt where elevation can help: consent on an administrator's
//   limited token, an administrator's password on a standard account with
//   UAC on.
CopyPlan DecideCopy(const WritingFacts& facts);

} // namespace zandrel
