// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/ElevatedCopy.h"

#include "platform/FileCopy.h"
#include "platform/RuntimeError.h"
#include "platform/windows/Elevation.h"
#include "platform/windows/Paths.h"
#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace zandrel::windows {
namespace {

// Reads `"path"` at the front of text, and moves past it.
bool TakeQuoted(std::wstring_view& text, std::wstring& out)
{
    if (text.size() < 2 || text.front() != L'"')
        return false;
    // The search starts past the opening quote. For `"a" "b"` close is 2: out becomes a, and text
    // is left as ` "b"`, its blank being the caller's to check.
    const std::size_t close = text.find(L'"', 1);
    if (close == std::wstring_view::npos)
        return false;
    out.assign(text.substr(1, close - 1));
    text.remove_prefix(close + 1);
    return true;
}

} // namespace

bool IsPlainFullPath(const std::wstring& path)
{
    // The shortest form let through is like "C:\a", so path[0] to path[2] can be read below
    // without further checks.
    if (path.size() < 4 || path.size() > 32000)
        return false;
    for (const wchar_t c : path) {
        // Refusing "/" here leaves the backslash as the only separator that the walk over the
        // parts has to know. The colon is not in this set, because a drive needs one.
        if (c < 32 || std::wcschr(L"/*?\"<>|", c))
            return false;
    }
    std::size_t first = 0;
    if (std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\') {
        first = 3;
    } else if (path[0] == L'\\' && path[1] == L'\\' && path[2] != L'?' && path[2] != L'.') {
        first = 2; // the server and the share are parts like any other
    } else {
        return false;
    }
    // Starting at index 2 skips the drive's own colon, so a colon found here belongs to a later
    // part.
    if (path.find(L':', 2) != std::wstring::npos)
        return false;
    // The <= gives a trailing backslash one more pass: in "C:\a\" i ends at 5, the length, and the
    // empty part there is refused. For "C:\a" i ends at 5, past the length of 4, and the loop
    // stops.
    for (std::size_t i = first; i <= path.size();) {
        const std::size_t end = std::min(path.find(L'\\', i), path.size());
        const std::wstring_view part(path.data() + i, end - i);
        if (part.empty() || part == L"." || part == L".." || part.back() == L'.' || part.back() == L' ')
            return false;
        i = end + 1;
    }
    return FullPath(path) == path;
}

std::wstring ElevatedCopyParameters(const std::wstring& source, const std::wstring& destination)
{
    // A path cannot hold a double quote, so quoting keeps each one whole.
    return std::wstring(kElevatedCopyOption) + L" \"" + source + L"\" \"" + destination + L"\"";
}

bool IsElevatedCopyRequest(std::wstring_view commandLine)
{
    // Compares only the start; what follows the option is left to ParseElevatedCopyRequest. A
    // shorter command line simply compares unequal.
    return commandLine.substr(0, kElevatedCopyOption.size()) == kElevatedCopyOption;
}

// The source may already be filled when a later check fails, so both outputs count only if this
// returns true.
bool ParseElevatedCopyRequest(std::wstring_view text, std::wstring& source, std::wstring& destination)
{
    if (text.substr(0, kElevatedCopyOption.size()) != kElevatedCopyOption)
        return false;
    text.remove_prefix(kElevatedCopyOption.size());
    if (text.empty() || text.front() != L' ')
        return false;
    text.remove_prefix(1);
    if (!TakeQuoted(text, source) || text.empty() || text.front() != L' ')
        return false;
    text.remove_prefix(1);
    // The order matters: TakeQuoted first moves text past the destination, and only then does
    // empty() show that nothing follows it.
    return TakeQuoted(text, destination) && text.empty();
}

int CopyErrorOf(unsigned long code)
{
    // A crashed process ends with a code such as 0xC0000005, which matches no case and becomes
    // errPathFileAccess.
    switch (code) {
    case errOutOfMemory:
    case errBadFileNameOrNumber:
    case errFileNotFound:
    case errDeviceIO:
    case errDiskFull:
    case errDeviceUnavailable:
    case errPermissionDenied:
    case errDiskNotReady:
    case errPathFileAccess:
    case errPathNotFound:
        return static_cast<int>(code);
    default:
        return errPathFileAccess;
    }
}

} // namespace zandrel::windows

namespace zandrel {

void ElevatedFileCopy(std::string_view source, std::string_view destination)
{
    // Full paths: the helper may run as another account (the administrator
    // who typed the password), with another profile and working folder.
    const DWORD code = windows::RunElevated(windows::ThisProgram(),
        windows::ElevatedCopyParameters(windows::FullPath(windows::Wide(source)), windows::FullPath(windows::Wide(destination))));
    // A declined prompt has already thrown inside RunElevated. A code that arrives here is the
    // helper's own, so its errDiskFull is raised again as errDiskFull.
    if (code != 0)
        throw RuntimeError(windows::CopyErrorOf(code));
}

} // namespace zandrel
