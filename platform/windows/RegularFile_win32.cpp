// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/RegularFile.h"

#include "platform/RuntimeError.h"
#include "platform/windows/WindowsError.h"

namespace zandrel::windows {

// Turns a path into an owned read handle in three checks: the attributes, the open, then the kind
// of handle. A throw after the open still closes the file, since Handle owns it by then.
Handle OpenRegularFile(const std::wstring& path)
{
    // CreateFileW refuses a folder with access denied, which ErrorFromLastError would turn into
    // errPermissionDenied, so folders are told apart first.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RuntimeError(errPathFileAccess);
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid())
        throw RuntimeError(ErrorFromLastError(::GetLastError(), errFileNotFound));
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        throw RuntimeError(errPathFileAccess);
    return file;
}

} // namespace zandrel::windows
