#include "platform/FileCopy.h"

#include "platform/RuntimeError.h"
#include "platform/windows/WindowsError.h"

#include <windows.h>

namespace zandrel {
namespace {

[[noreturn]] void Fail(int whenMissing = errPathFileAccess)
{
    throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), whenMissing));
}

std::wstring FolderOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    // A drive's root keeps its separator: "C:\".
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

bool SameFile(const std::wstring& a, const std::wstring& b)
{
    auto open = [](const std::wstring& p) {
        return ::CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    };
    HANDLE ha = open(a);
    HANDLE hb = open(b);
    bool same = false;
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (ha != INVALID_HANDLE_VALUE && hb != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(ha, &ia)
        && ::GetFileInformationByHandle(hb, &ib)) {
        same = ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh
            && ia.nFileIndexLow == ib.nFileIndexLow;
    }
    if (ha != INVALID_HANDLE_VALUE)
        ::CloseHandle(ha);
    if (hb != INVALID_HANDLE_VALUE)
        ::CloseHandle(hb);
    return same;
}

// Removes the temporary file unless it has been moved into place.
struct TemporaryFile {
    std::wstring name;
    ~TemporaryFile()
    {
        if (!name.empty()) {
            ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(name.c_str());
        }
    }
};

} // namespace

void FileCopy(std::string_view source, std::string_view destination)
{
    const std::wstring from = windows::Wide(source);
    const std::wstring to = windows::Wide(destination);

    const DWORD fromAttributes = ::GetFileAttributesW(from.c_str());
    if (fromAttributes == INVALID_FILE_ATTRIBUTES)
        Fail(errFileNotFound);
    if (fromAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throw RuntimeError(errPathFileAccess);

    const std::wstring folder = FolderOf(to);
    const DWORD folderAttributes = ::GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RuntimeError(errPathNotFound);

    const DWORD toAttributes = ::GetFileAttributesW(to.c_str());
    if (toAttributes != INVALID_FILE_ATTRIBUTES) {
        if (toAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            throw RuntimeError(errPathFileAccess);
        if (SameFile(from, to))
            return;
    }

    // The copy is written beside the destination, made durable, and only then
    // moved over it in one step, so the game's file is never left half-written.
    wchar_t name[MAX_PATH + 16];
    if (::GetTempFileNameW(folder.c_str(), L"zan", 0, name) == 0)
        Fail(errPathNotFound);
    TemporaryFile temporary{name};
    if (!::CopyFileExW(from.c_str(), temporary.name.c_str(), nullptr, nullptr, nullptr, 0))
        Fail(errFileNotFound);
    HANDLE file = ::CreateFileW(temporary.name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail();
    const BOOL flushed = ::FlushFileBuffers(file);
    const DWORD flushError = ::GetLastError();
    ::CloseHandle(file);
    if (!flushed) {
        ::SetLastError(flushError);
        Fail();
    }
    // The copy takes the source's attributes; a read-only source must not
    // make the installed file read-only.
    ::SetFileAttributesW(temporary.name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!::MoveFileExW(temporary.name.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail();
    temporary.name.clear();
}

} // namespace zandrel
