#include "platform/InputFile.h"

#include "platform/RuntimeError.h"
#include "platform/windows/WindowsError.h"

#include <windows.h>

namespace zandrel {

std::string ReadWholeFile(std::string_view path)
{
    const std::wstring wide = windows::Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RuntimeError(errPathFileAccess);
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errFileNotFound));
    std::string data;
    try {
        LARGE_INTEGER size{};
        if (::GetFileSizeEx(file, &size))
            data.reserve(static_cast<std::size_t>(size.QuadPart));
        char buffer[1 << 16];
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr))
                throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errDeviceIO));
            if (got == 0)
                break;
            data.append(buffer, got);
        }
    } catch (...) {
        ::CloseHandle(file);
        throw;
    }
    ::CloseHandle(file);
    return data;
}

} // namespace zandrel
