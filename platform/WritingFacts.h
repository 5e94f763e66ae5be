// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel {

// The kind of token this program runs with, as Windows' user account control
// gives it.
enum class TokenKind {
    Full,    // every right it has is in force: elevated, UAC off, the built-in Administrator, or no UAC at all
    Limited, // an administrator's, limited: consent raises it
    Default, // no linked token: with UAC on, a standard account, which an administrator's password raises
};

// What decides which copy of a file an old program such as the game reads,
// and how it can be written, as the system tells it. Where the system has no
// virtualization and no elevation (every system but Windows; Wine) the
// defaults below hold.
struct WritingFacts {
    // The destination's VirtualStore copy: "" where Windows virtualizes
    // nothing (outside Program Files, the Windows folder and ProgramData).
    std::string virtualStoreCopy;
    bool virtualStoreCopyExists = false;
    // The source's VirtualStore copy when the source itself is missing and
    // that copy exists (an archive an old installer put there), else "".
    std::string sourceInVirtualStore;
    bool uacOn = false;                      // EnableLUA
    bool virtualizationPolicyOn = false;     // EnableVirtualization
    TokenKind token = TokenKind::Full;       // this program's, which the game inherits
    bool tokenVirtualizationAllowed = false; // TokenVirtualizationAllowed of that token
    bool gameRunsAsAdministrator = false;    // a RUNASADMIN compatibility layer
    bool gameAsksForALevel = false;          // the game's manifest names a requestedExecutionLevel
};

// Gathers the facts for a copy of source over destination, read by
// gameProgram (all full paths, as GamePath makes them).
WritingFacts GatherWritingFacts(std::string_view source, std::string_view destination, std::string_view gameProgram);

} // namespace zandrel
