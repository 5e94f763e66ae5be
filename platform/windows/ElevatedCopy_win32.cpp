// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The elevated helper runs with an administrator's rights on what its command
// line says, and anything can start it: it takes one narrow request and
// refuses everything else before touching a file.
#include "platform/windows/ElevatedCopy.h"

#include "platform/RuntimeError.h"
#include "platform/windows/Paths.h"
#include "platform/windows/RegularFile.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace zandrel::windows {
namespace {

// A full path in its plain form: a drive's or a share's, no "\\?\" or "\\.\"
// device form, no stream ("name:stream"), no wildcard, no empty, "." or ".."
// part, no part ending in a dot or a blank (the system would drop them), and
// the very path the system makes of it.
bool IsPlainFullPath(const std::wstring& path)
{
    if (path.size() < 4 || path.size() > 32000)
        return false;
    for (const wchar_t c : path) {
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
    if (path.find(L':', 2) != std::wstring::npos)
        return false;
    for (std::size_t i = first; i <= path.size();) {
        const std::size_t end = std::min(path.find(L'\\', i), path.size());
        const std::wstring_view part(path.data() + i, end - i);
        if (part.empty() || part == L"." || part == L".." || part.back() == L'.' || part.back() == L' ')
            return false;
        i = end + 1;
    }
    return FullPath(path) == path;
}

bool EndsInDataBfas(std::wstring_view folder)
{
    return SameName(LeafPart(folder), L"BFAS") && SameName(LeafPart(FolderPart(folder)), L"Data");
}

// The folder as the system finally reaches it, links and junctions followed.
std::wstring FinalFolder(const std::wstring& folder)
{
    const Handle handle(::CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid())
        return {};
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(handle.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(handle.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
    }
    if (n == 0 || n >= final.size())
        return {};
    final.resize(n);
    return final;
}

bool IsLink(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Reads `"path"` at the front of text, and moves past it.
bool TakeQuoted(std::wstring_view& text, std::wstring& out)
{
    if (text.size() < 2 || text.front() != L'"')
        return false;
    const std::size_t close = text.find(L'"', 1);
    if (close == std::wstring_view::npos)
        return false;
    out.assign(text.substr(1, close - 1));
    text.remove_prefix(close + 1);
    return true;
}

// The request, exactly: the option, a blank, the quoted source, a blank, the
// quoted destination, and nothing more.
bool ParseRequest(std::wstring_view text, std::wstring& source, std::wstring& destination)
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
    return TakeQuoted(text, destination) && text.empty();
}

// A file of a Data\BFAS folder copied over that same folder's MainCar7.bfa,
// the folder being one indeed, reached through no link.
bool IsAllowed(const std::wstring& source, const std::wstring& destination)
{
    if (!IsPlainFullPath(source) || !IsPlainFullPath(destination))
        return false;
    const std::wstring folder(FolderPart(destination));
    if (!SameName(LeafPart(destination), L"MainCar7.bfa") || !EndsInDataBfas(folder)
        || !SameName(FolderPart(source), folder))
        return false;
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !EndsInDataBfas(FinalFolder(folder)))
        return false;
    return !IsLink(source) && !IsLink(destination);
}

} // namespace

std::wstring ElevatedCopyParameters(const std::wstring& source, const std::wstring& destination)
{
    // A path cannot hold a double quote, so quoting keeps each one whole.
    return std::wstring(kElevatedCopyOption) + L" \"" + source + L"\" \"" + destination + L"\"";
}

bool IsElevatedCopyRequest(std::wstring_view commandLine)
{
    return commandLine.substr(0, kElevatedCopyOption.size()) == kElevatedCopyOption;
}

int RunElevatedCopyRequest(std::wstring_view commandLine)
{
    // No box of the system's own may wait for a player who is not looking.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::wstring source, destination;
    if (!ParseRequest(commandLine, source, destination) || !IsAllowed(source, destination))
        return errBadFileNameOrNumber;
    try {
        CopyInPlace(source, destination);
        return 0;
    } catch (const RuntimeError& e) {
        return e.Number();
    } catch (...) {
        return CurrentError().Number();
    }
}

} // namespace zandrel::windows
