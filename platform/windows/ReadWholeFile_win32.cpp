// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/InputFile.h"

#include "platform/RuntimeError.h"
#include "platform/windows/RegularFile.h"
#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

namespace zandrel {

// Reads a regular file into memory, up to the size it had once opened. A size above
// kLargestInputFile is refused before the buffer is made, and a file that shrinks during the read
// gives shorter data, not an error.
FileBytes ReadWholeFile(std::string_view path)
{
    const windows::Handle file = windows::OpenRegularFile(windows::Wide(path));
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size))
        throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errDeviceIO));
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > kLargestInputFile)
        throw RuntimeError(errOutOfMemory);

    // Read as the size found it: bytes appended meanwhile are not read.
    FileBytes data(static_cast<std::size_t>(size.QuadPart));
    std::size_t got = 0;
    while (got < data.Size()) {
        const std::size_t left = data.Size() - got;
        // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB; the loop also
        // continues after a short read.
        const DWORD ask = left > (DWORD(1) << 30) ? (DWORD(1) << 30) : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!::ReadFile(file.Get(), data.Data() + got, ask, &n, nullptr))
            throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errDeviceIO));
        if (n == 0)
            break; // it shrank meanwhile
        got += n;
    }
    // Drops the tail that was never filled, so Size() matches the bytes really read.
    data.Shrink(got);
    return data;
}

} // namespace zandrel
