// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Where the pack goes and how it gets there, from the facts alone: the same
// rule on every system, whatever this one's own facts are.
#include "core/InstallRule.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zandrel {

void PrintTo(const CopyPlan& plan, std::ostream* out)
{
    *out << (plan.target == CopyTarget::RealFile ? "the real file" : "the VirtualStore copy") << ", when refused: ";
    switch (plan.whenRefused) {
    case WhenRefused::Fail: *out << "the failure"; break;
    case WhenRefused::WriteVirtualStoreCopy: *out << "the VirtualStore copy"; break;
    case WhenRefused::AskConsent: *out << "the consent prompt"; break;
    case WhenRefused::AskAdministratorPassword: *out << "the credential prompt"; break;
    }
}

namespace {

// The accounts Windows gives, as this program's token shows them.
struct Account {
    TokenKind token;
    bool virtualizationAllowed;
};
constexpr Account kLimitedAdministrator{TokenKind::Limited, true}; // an administrator, UAC on, not elevated
constexpr Account kStandardUser{TokenKind::Default, true};         // no administrator's rights, UAC on
constexpr Account kElevated{TokenKind::Full, false};               // run as administrator, or the built-in one
constexpr Account kUacOff{TokenKind::Default, false};              // any account once UAC is off

enum Folder { kProtected, kElsewhere }; // under Program Files, or a folder Windows never virtualizes
enum Shadow { kNoCopy, kCopy };          // a VirtualStore copy of MainCar7.bfa exists
enum Game { kOldGame, kRunAsAdmin, kManifestLevel };

struct RuleCase {
    const char* name;
    Account account;
    bool uac, virtualizationPolicy;
    Folder folder;
    Shadow shadow;
    Game game;
    CopyPlan expected;
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

WritingFacts FactsOf(const RuleCase& c)
{
    WritingFacts facts;
    if (c.folder == kProtected)
        facts.virtualStoreCopy = "C:\\Users\\joueur\\AppData\\Local\\VirtualStore\\Program Files\\TOCA 2\\Data\\BFAS\\MainCar7.bfa";
    facts.virtualStoreCopyExists = c.folder == kProtected && c.shadow == kCopy;
    facts.uacOn = c.uac;
    facts.virtualizationPolicyOn = c.virtualizationPolicy;
    facts.token = c.account.token;
    facts.tokenVirtualizationAllowed = c.account.virtualizationAllowed;
    facts.gameRunsAsAdministrator = c.game == kRunAsAdmin;
    facts.gameAsksForALevel = c.game == kManifestLevel;
    return facts;
}

constexpr CopyPlan kStoreCopy{CopyTarget::VirtualStoreCopy, WhenRefused::Fail};
constexpr CopyPlan kRealThenStore{CopyTarget::RealFile, WhenRefused::WriteVirtualStoreCopy};
constexpr CopyPlan kRealThenConsent{CopyTarget::RealFile, WhenRefused::AskConsent};
constexpr CopyPlan kRealThenPassword{CopyTarget::RealFile, WhenRefused::AskAdministratorPassword};
constexpr CopyPlan kRealOnly{CopyTarget::RealFile, WhenRefused::Fail};

class InstallRule : public testing::TestWithParam<RuleCase> {};

TEST_P(InstallRule, ThePackGoesWhereTheGameReadsIt)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(DecideCopy(FactsOf(c)), c.expected);
}

const RuleCase kRuleCases[] = {
    // The game runs virtualized: it reads its VirtualStore copy first.
    {"LimitedAdministratorWithACopyWritesTheCopy", kLimitedAdministrator, true, true, kProtected, kCopy, kOldGame, kStoreCopy},
    {"StandardUserWithACopyWritesTheCopy", kStandardUser, true, true, kProtected, kCopy, kOldGame, kStoreCopy},
    {"NoCopyYetWritesTheRealFileOrElseCreatesTheCopy", kLimitedAdministrator, true, true, kProtected, kNoCopy, kOldGame,
        kRealThenStore},
    {"StandardUserWithNoCopyYetAsWindowsWouldForTheGame", kStandardUser, true, true, kProtected, kNoCopy, kOldGame,
        kRealThenStore},
    // The game does not run virtualized: the real file, elevation where it helps.
    {"ElevatedReadsTheRealFileWhateverCopyThereIs", kElevated, true, true, kProtected, kCopy, kOldGame, kRealOnly},
    {"UacOffReadsTheRealFile", kUacOff, false, true, kProtected, kCopy, kOldGame, kRealOnly},
    {"VirtualizationPolicyOffGivesTheConsentPrompt", kLimitedAdministrator, true, false, kProtected, kCopy, kOldGame,
        kRealThenConsent},
    {"VirtualizationPolicyOffOnAStandardAccountAsksForAPassword", kStandardUser, true, false, kProtected, kCopy, kOldGame,
        kRealThenPassword},
    {"RunAsAdministratorLayerGivesTheConsentPrompt", kLimitedAdministrator, true, true, kProtected, kCopy, kRunAsAdmin,
        kRealThenConsent},
    {"RunAsAdministratorOnAStandardAccountAsksForAPassword", kStandardUser, true, true, kProtected, kCopy, kRunAsAdmin,
        kRealThenPassword},
    {"AGameWithAManifestLevelIsNotVirtualized", kLimitedAdministrator, true, true, kProtected, kCopy, kManifestLevel,
        kRealThenConsent},
    {"ATokenVirtualizationIsNotAllowedFor", {TokenKind::Limited, false}, true, true, kProtected, kCopy, kOldGame,
        kRealThenConsent},
    {"OutsideTheVirtualizedFoldersLimited", kLimitedAdministrator, true, true, kElsewhere, kNoCopy, kOldGame,
        kRealThenConsent},
    {"OutsideTheVirtualizedFoldersStandard", kStandardUser, true, true, kElsewhere, kNoCopy, kOldGame, kRealThenPassword},
    {"OutsideTheVirtualizedFoldersElevated", kElevated, true, true, kElsewhere, kNoCopy, kOldGame, kRealOnly},
    {"NoUacNoPrompt", kUacOff, false, false, kElsewhere, kNoCopy, kOldGame, kRealOnly},
};

INSTANTIATE_TEST_SUITE_P(Facts, InstallRule, testing::ValuesIn(kRuleCases),
    [](const auto& row) { return std::string(row.param.name); });

// Linux, and Wine on it, give the default facts: no virtualization and no
// prompt, so the real file and a refusal that is final.
TEST(InstallRuleDefaults, TheDefaultFactsWriteTheRealFileWithNoPrompt)
{
    EXPECT_EQ(DecideCopy(WritingFacts{}), kRealOnly);
}

} // namespace
} // namespace zandrel
