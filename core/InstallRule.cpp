// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/InstallRule.h"

namespace zandrel {

// All three conditions must hold together. An empty virtualStoreCopy stands for a folder that is
// not virtualized, so a true result also tells the caller that this path can be written to.
bool GameRunsVirtualized(const WritingFacts& facts)
{
    const bool folderVirtualized = !facts.virtualStoreCopy.empty();
    const bool tokenVirtualized = facts.uacOn && facts.virtualizationPolicyOn && facts.token != TokenKind::Full
        && facts.tokenVirtualizationAllowed;
    const bool oldProgram = !facts.gameRunsAsAdministrator && !facts.gameAsksForALevel;
    return folderVirtualized && tokenVirtualized && oldProgram;
}

// Virtualization is tested before the token: a limited token with a virtualized game gets the
// VirtualStore plans, which ask for no prompt.
CopyPlan DecideCopy(const WritingFacts& facts)
{
    if (GameRunsVirtualized(facts)) {
        if (facts.virtualStoreCopyExists)
            return {CopyTarget::VirtualStoreCopy, WhenRefused::Fail};
        return {CopyTarget::RealFile, WhenRefused::WriteVirtualStoreCopy};
    }
    if (facts.uacOn && facts.token == TokenKind::Limited)
        return {CopyTarget::RealFile, WhenRefused::AskConsent};
    if (facts.uacOn && facts.token == TokenKind::Default)
        return {CopyTarget::RealFile, WhenRefused::AskAdministratorPassword};
    // With UAC off or a full token, no prompt is planned, so a refusal ends the copy.
    return {CopyTarget::RealFile, WhenRefused::Fail};
}

} // namespace zandrel
