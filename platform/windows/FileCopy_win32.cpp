// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FileCopy.h"

#include "platform/RuntimeError.h"
#include "platform/windows/FolderCopy.h"
#include "platform/windows/Paths.h"
#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

namespace zandrel {

void FileCopy(std::string_view source, std::string_view destination)
{
    const std::wstring to = windows::Wide(destination);
    const windows::OpenedFile in = windows::OpenSourceFile(windows::Wide(source));
    // The player's own folder: links to it are followed as the player made them.
    const windows::OpenedFile folder = windows::OpenFolder(std::wstring(windows::FolderPart(to)), false);
    windows::CopyIntoFolder(in, folder, std::wstring(windows::LeafPart(to)), true);
}

void CreateFoldersFor(std::string_view file)
{
    const std::wstring full = windows::FullPath(windows::Wide(file));
    if (full.empty())
        throw RuntimeError(errPathNotFound);
    const std::wstring path(windows::FolderPart(full));
    // Each folder from the top down; those that exist stay as they are.
    for (std::size_t end = path.find(L'\\', 3);; end = path.find(L'\\', end + 1)) {
        const std::wstring part = path.substr(0, end);
        if (!::CreateDirectoryW(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS
            && ::GetLastError() != ERROR_ACCESS_DENIED)
            throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errPathNotFound));
        if (end == std::wstring::npos)
            break;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RuntimeError(errPathNotFound);
}

} // namespace zandrel
