// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/windows/RegularFile.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace zandrel::windows {

// A file or folder opened once: every later step acts on this handle, never
// on its name again.
struct OpenedFile {
    Handle handle;
    std::wstring path;      // as it was asked for
    std::wstring finalPath; // as the system finally reached it, links followed ("C:\...", "\\server\...")
    BY_HANDLE_FILE_INFORMATION info{};
};

// Opens a folder to copy into. It is held without sharing deletion, so that
// while it is open no one can rename, remove or replace it. With
// refuseLinks, a folder that is itself a link or junction is refused with
// 75. Raises 76 when it is missing or not a folder.
OpenedFile OpenFolder(const std::wstring& path, bool refuseLinks);

// Opens a file to copy from: a regular file on a disk (see OpenRegularFile).
OpenedFile OpenSourceFile(const std::wstring& path);

// The atomic replace of FileCopy, into an opened folder: the copy of source
// takes the name leaf in that very folder, whatever happens to the folder's
// name meanwhile. Earlier leftovers of ours in the folder go first. With
// byNameToo, a file system that cannot rename relative to the folder gets
// the new file by its name instead. Raises FileCopy's errors.
void CopyIntoFolder(const OpenedFile& source, const OpenedFile& folder, std::wstring_view leaf, bool byNameToo);

// The path as the system finally reaches the handle, in the plain form
// ("C:\...", "\\server\share\..."), or "" when it cannot tell.
std::wstring FinalPathOf(HANDLE handle);

} // namespace zandrel::windows
