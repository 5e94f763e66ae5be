// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/InstallRule.h"

namespace zandrel {

std::ostream& operator<<(std::ostream& out, const CopyPlan& plan)
{
    out << (plan.target == CopyTarget::RealFile ? "the real file" : "the VirtualStore copy") << ", when refused: ";
    switch (plan.whenRefused) {
    case WhenRefused::Fail: return out << "the failure";
    case WhenRefused::WriteVirtualStoreCopy: return out << "the VirtualStore copy";
    case WhenRefused::AskConsent: return out << "the consent prompt";
    case WhenRefused::AskAdministratorPassword: return out << "the credential prompt";
    }
    return out;
}

bool GameRunsVirtualized(const WritingFacts& facts)
{
    const bool folderVirtualized = !facts.virtualStoreCopy.empty();
    const bool tokenVirtualized = facts.uacOn && facts.virtualizationPolicyOn && facts.token != TokenKind::Full
        && facts.tokenVirtualizationAllowed;
    const bool oldProgram = !facts.gameRunsAsAdministrator && !facts.gameAsksForALevel;
    return folderVirtualized && tokenVirtualized && oldProgram;
}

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
    return {CopyTarget::RealFile, WhenRefused::Fail};
}

} // namespace zandrel
