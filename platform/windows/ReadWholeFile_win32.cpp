#include "platform/InputFile.h"

#include "platform/RuntimeError.h"
#include "platform/windows/WindowsError.h"

#include <windows.h>

namespace zandrel {
namespace {

class Handle {
public:
    explicit Handle(HANDLE h) noexcept : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    HANDLE Get() const noexcept { return h_; }

private:
    HANDLE h_;
};

} // namespace

std::string ReadWholeFile(std::string_view path)
{
    const std::wstring wide = windows::Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RuntimeError(errPathFileAccess);
    const Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errFileNotFound));
    // A pipe, a console or another device has no end to read up to (Wine opens
    // a Unix named pipe or device named through Z: as one of these).
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        throw RuntimeError(errPathFileAccess);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size))
        throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errDeviceIO));
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > kLargestInputFile)
        throw RuntimeError(errOutOfMemory);

    // Read as the size found it: bytes appended meanwhile are not read.
    std::string data(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const std::size_t left = data.size() - got;
        const DWORD ask = left > (DWORD(1) << 30) ? (DWORD(1) << 30) : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!::ReadFile(file.Get(), data.data() + got, ask, &n, nullptr))
            throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errDeviceIO));
        if (n == 0)
            break; // it shrank meanwhile
        got += n;
    }
    data.resize(got);
    return data;
}

} // namespace zandrel
