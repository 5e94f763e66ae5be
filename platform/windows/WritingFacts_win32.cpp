// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/WritingFacts.h"

#include "platform/windows/Elevation.h"
#include "platform/windows/Paths.h"
#include "platform/windows/RegularFile.h"
#include "platform/windows/VirtualStore.h"
#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

namespace zandrel {
namespace {

using windows::Elevation;
using windows::Narrow;

// Gathers what decides where a write to the destination lands: the path of its VirtualStore copy,
// the UAC policies, the process's token and what the game's program asks for. GatherWritingFacts
// fills one WritingFacts in steps, and the last step depends on the earlier ones. Token values and
// policies are asked through Elevation(), whose calls can be replaced, while file attributes come
// straight from the system.
bool IsFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// True only when the system says that the name, or a folder on its way, is not there. Any other
// failure, such as access denied, gives false, so a file that merely cannot be queried is not
// taken for a missing one.
bool Missing(const std::wstring& path)
{
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// T must be the fixed-size type that belongs to kind, as its size is passed as the buffer's. The
// value counts only when this returns true.
template <typename T>
bool TokenValue(HANDLE token, TOKEN_INFORMATION_CLASS kind, T& value)
{
    DWORD length = 0;
    return Elevation().getTokenInformation(token, kind, &value, sizeof value, &length) != 0;
}

// This process's token, which the game it starts inherits.
void ReadToken(WritingFacts& facts)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    // Wrapped only after the call succeeded: Handle knows INVALID_HANDLE_VALUE as empty, not the
    // null that token starts with.
    const windows::Handle owned(token);
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    TOKEN_ELEVATION elevation{};
    DWORD allowed = 0;
    const bool typeKnown = TokenValue(token, TokenElevationType, type);
    // The built-in Administrator has no linked token yet is elevated.
    if ((TokenValue(token, TokenElevation, elevation) && elevation.TokenIsElevated)
        || (typeKnown && type == TokenElevationTypeFull))
        facts.token = TokenKind::Full;
    else if (typeKnown && type == TokenElevationTypeLimited)
        facts.token = TokenKind::Limited;
    else
        facts.token = TokenKind::Default;
    // A failed query counts as not allowed.
    facts.tokenVirtualizationAllowed = TokenValue(token, TokenVirtualizationAllowed, allowed) && allowed != 0;
}

} // namespace

WritingFacts GatherWritingFacts(std::string_view source, std::string_view destination, std::string_view gameProgram)
{
    WritingFacts facts;
    const std::wstring store = windows::VirtualStorePath(windows::FullPath(windows::Wide(destination)));
    facts.virtualStoreCopy = Narrow(store);
    facts.virtualStoreCopyExists = !store.empty() && IsFile(store);
    const std::wstring from = windows::FullPath(windows::Wide(source));
    const std::wstring storedSource = windows::VirtualStorePath(from);
    // The stored archive is named only when the real one is missing, since a file in both places
    // would not show which was meant.
    if (!storedSource.empty() && Missing(from) && IsFile(storedSource))
        facts.sourceInVirtualStore = Narrow(storedSource);

    // Both are on unless a policy turns them off.
    facts.uacOn = Elevation().systemPolicy(L"EnableLUA", 1) != 0;
    facts.virtualizationPolicyOn = Elevation().systemPolicy(L"EnableVirtualization", 1) != 0;
    ReadToken(facts);
    // What the game asks for is read only where it can matter: where Windows
    // would virtualize it otherwise.
    if (!facts.virtualStoreCopy.empty() && facts.uacOn && facts.virtualizationPolicyOn && facts.token != TokenKind::Full
        && facts.tokenVirtualizationAllowed) {
        const std::wstring game = windows::FullPath(windows::Wide(gameProgram));
        facts.gameRunsAsAdministrator = windows::RunsAsAdministrator(game);
        facts.gameAsksForALevel = windows::AsksForALevel(game);
    }
    return facts;
}

} // namespace zandrel
