// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/ElevatedCopy.h"

#include "core/GameFolder.h"
#include "platform/RuntimeError.h"
#include "platform/windows/ElevatedCopy.h"
#include "platform/windows/FolderCopy.h"
#include "platform/windows/Paths.h"
#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

namespace zandrel {
namespace {

using windows::Narrow;

bool IsArchiveFolder(std::wstring_view folder)
{
    return game::EndsInArchiveFolder(Narrow(folder));
}

bool StartsWithName(std::wstring_view path, std::wstring_view prefix)
{
    return path.size() >= prefix.size() && windows::SameName(path.substr(0, prefix.size()), prefix);
}

bool EndsWithName(std::wstring_view path, std::wstring_view suffix)
{
    return path.size() >= suffix.size() && windows::SameName(path.substr(path.size() - suffix.size()), suffix);
}

// A file inside a player's VirtualStore mirror of the folder, at any depth:
// "<drive>:\...\AppData\Local\VirtualStore" then the folder's path without
// its drive. Another account's profile is allowed: the helper may run as the
// administrator who typed the password, for the player's files.
bool IsInVirtualStoreMirror(std::wstring_view path, std::wstring_view folder)
{
    if (folder.size() < 3 || folder[1] != L':' || path.size() < 3 || path[1] != L':')
        return false;
    const std::wstring mirror = L"\\VirtualStore" + std::wstring(folder.substr(2)) + L"\\";
    for (std::size_t at = path.find(L'\\'); at != std::wstring_view::npos; at = path.find(L'\\', at + 1)) {
        const std::wstring_view rest = path.substr(at);
        if (StartsWithName(rest, mirror) && rest.size() > mirror.size()
            && EndsWithName(path.substr(0, at), L"\\AppData\\Local"))
            return true;
    }
    return false;
}

bool IsAllowedSource(std::wstring_view source, std::wstring_view folder)
{
    return windows::IsInside(source, folder) || IsInVirtualStoreMirror(source, folder);
}

} // namespace

int RunElevatedCopyRequest(std::wstring_view commandLine)
{
    // No box of the system's own may wait for a player who is not looking.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::wstring source, destination;
    if (!windows::ParseElevatedCopyRequest(commandLine, source, destination) || !windows::IsPlainFullPath(source)
        || !windows::IsPlainFullPath(destination))
        return errBadFileNameOrNumber;
    const std::wstring_view leaf = windows::LeafPart(destination);
    const std::wstring folderPath(windows::FolderPart(destination));
    if (!game::IsInstalledArchiveName(Narrow(leaf)) || !IsArchiveFolder(folderPath)
        || !IsAllowedSource(source, folderPath))
        return errBadFileNameOrNumber;
    try {
        // Held from here to the rename: its name can no longer be moved.
        const windows::OpenedFile folder = [&] {
            try {
                return windows::OpenFolder(folderPath, true);
            } catch (const RuntimeError&) {
                throw RuntimeError(errBadFileNameOrNumber);
            }
        }();
        if (!IsArchiveFolder(folder.finalPath))
            return errBadFileNameOrNumber;
        const windows::OpenedFile in = windows::OpenSourceFile(source);
        // A second name of another file (a hard link) would let the request
        // read what its maker may not.
        if (!IsAllowedSource(in.finalPath, folder.finalPath) || in.info.nNumberOfLinks != 1)
            return errBadFileNameOrNumber;
        windows::CopyIntoFolder(in, folder, leaf, false);
        return 0;
    } catch (const RuntimeError& e) {
        return e.Number();
    } catch (...) {
        return CurrentError().Number();
    }
}

} // namespace zandrel
