// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FileCopy.h"

#include "platform/RuntimeError.h"
#include "platform/windows/ElevatedCopy.h"
#include "platform/windows/Elevation.h"
#include "platform/windows/Paths.h"
#include "platform/windows/RegularFile.h"
#include "platform/windows/VirtualStore.h"
#include "platform/windows/WindowsError.h"

#include <windows.h>

#include <cstring>
#include <cwctype>
#include <memory>
#include <vector>

namespace zandrel::windows {
namespace {

[[noreturn]] void Fail(int whenMissing = errPathFileAccess)
{
    throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), whenMissing));
}

using windows::Handle;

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

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + name;
    return folder + L'\\' + name;
}

bool SameFile(HANDLE source, const std::wstring& other)
{
    const Handle h(::CreateFileW(other.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return h.Valid() && ::GetFileInformationByHandle(source, &ia) && ::GetFileInformationByHandle(h.Get(), &ib)
        && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh
        && ia.nFileIndexLow == ib.nFileIndexLow;
}

// Refused for want of rights: the game's folder, or its file, may not be
// written by this process. Elevation can help where nothing else does.
class WriteRefused : public RuntimeError {
public:
    WriteRefused()
        : RuntimeError(errPermissionDenied)
    {
    }
};

// A copy's temporary is named after its destination and the program, with
// eight hex digits: "MainCar7.bfa.zandrel-1A2B3C4D.tmp". No one else would
// choose such a name, so the clean-up removes no one else's file.
constexpr std::wstring_view kTemporaryMark = L".zandrel-";
constexpr std::wstring_view kTemporaryEnd = L".tmp";
constexpr std::size_t kTemporaryDigits = 8;

bool IsTemporaryName(std::wstring_view name, std::wstring_view target)
{
    const std::size_t stem = target.size() + kTemporaryMark.size();
    if (name.size() != stem + kTemporaryDigits + kTemporaryEnd.size() || !SameName(name.substr(0, target.size()), target)
        || !SameName(name.substr(target.size(), kTemporaryMark.size()), kTemporaryMark)
        || !SameName(name.substr(stem + kTemporaryDigits), kTemporaryEnd))
        return false;
    for (std::size_t i = stem; i < stem + kTemporaryDigits; ++i)
        if (!std::iswxdigit(name[i]))
            return false;
    return true;
}

// Removes what a copy killed before it could clean up left in the folder.
// Another copy that is running holds its temporary open without sharing it
// for deletion, so DeleteFileW fails on that one and it stays.
void RemoveLeftovers(const std::wstring& folder, const std::wstring& target)
{
    WIN32_FIND_DATAW found;
    const std::wstring pattern = target + std::wstring(kTemporaryMark) + L"*" + std::wstring(kTemporaryEnd);
    HANDLE search = ::FindFirstFileW(Join(folder, pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryName(found.cFileName, target))
            ::DeleteFileW(Join(folder, found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Creates a new temporary for target in folder, opened for this copy alone.
Handle CreateTemporary(const std::wstring& folder, const std::wstring& target, std::wstring& name)
{
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    unsigned number = static_cast<unsigned>(now.QuadPart) ^ (::GetCurrentProcessId() * 0x9E3779B1u) ^ ::GetTickCount();
    for (int tries = 0; tries < 0x10000; ++tries, number = number * 1664525u + 1013904223u) {
        wchar_t digits[kTemporaryDigits + 1];
        wsprintfW(digits, L"%08X", number);
        name = Join(folder, target + std::wstring(kTemporaryMark) + digits + std::wstring(kTemporaryEnd));
        Handle out(Elevation().createTemporary(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
            CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (out.Valid())
            return out;
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED)
            throw WriteRefused();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            Fail(errPathNotFound);
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    Fail();
}

// While the disposition is set, the system deletes the temporary when its
// last handle goes, however the process ends.
bool SetDeleteOnClose(HANDLE file, bool on)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = on ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// The destination as the system's own path form, which the rename by handle
// takes as it is ("\??\C:\...", "\??\UNC\server\..."). A bare name would be
// documented as a rename within the file's folder, but Wine reads it
// relative to the working directory.
std::wstring SystemPath(const std::wstring& path)
{
    const std::wstring full = windows::FullPath(path);
    if (full.empty())
        Fail(errPathNotFound);
    if (full.rfind(L"\\\\?\\", 0) == 0)
        return L"\\??\\" + full.substr(4);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\??\\UNC\\" + full.substr(2);
    return L"\\??\\" + full;
}

// Gives the open file the destination's name, replacing the old file.
bool RenameByHandle(HANDLE file, const std::wstring& target)
{
    const std::size_t bytes = sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(bytes, 0);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, target.c_str(), target.size() * sizeof(wchar_t));
    return ::SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(bytes)) != 0;
}

void CopyData(HANDLE in, HANDLE out)
{
    constexpr DWORD kBlock = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in, buffer.get(), kBlock, &got, nullptr))
            Fail(errDeviceIO);
        if (got == 0)
            return;
        for (DWORD done = 0; done < got;) {
            DWORD wrote = 0;
            if (!::WriteFile(out, buffer.get() + done, got - done, &wrote, nullptr))
                Fail(errDeviceIO);
            if (wrote == 0) {
                ::SetLastError(ERROR_DISK_FULL);
                Fail();
            }
            done += wrote;
        }
    }
}

// A known error number, or the copy's general one for anything else (a
// helper that crashed).
int CopyErrorOf(DWORD code)
{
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

} // namespace

void CopyInPlace(const std::wstring& from, const std::wstring& to)
{
    const Handle in = windows::OpenRegularFile(from);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(in.Get(), &size))
        Fail(errDeviceIO);

    const std::wstring folder = FolderOf(to);
    const DWORD folderAttributes = ::GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RuntimeError(errPathNotFound);

    const DWORD toAttributes = ::GetFileAttributesW(to.c_str());
    if (toAttributes != INVALID_FILE_ATTRIBUTES) {
        if (toAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            throw RuntimeError(errPathFileAccess);
        if (SameFile(in.Get(), to))
            return;
    }

    // The old file stays until the new one is whole, so the whole size must
    // be free beside it; a full disk is then told before anything is written.
    ULARGE_INTEGER available{};
    if (::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)
        && available.QuadPart < static_cast<unsigned long long>(size.QuadPart))
        throw RuntimeError(errDiskFull);

    const std::wstring target(LeafPart(to));
    RemoveLeftovers(folder, target);

    // The copy is written beside the destination, made durable, and only then
    // takes its place in one step, so the game's file is never left
    // half-written. Until then the temporary is marked for deletion, so a
    // copy killed midway leaves nothing behind.
    std::wstring temporaryName;
    Handle out = CreateTemporary(folder, target, temporaryName);
    const bool disposed = SetDeleteOnClose(out.Get(), true);
    struct Cleanup {
        Handle& out;
        const std::wstring& name;
        bool armed = true;
        ~Cleanup()
        {
            if (!armed)
                return;
            out.Close();
            ::DeleteFileW(name.c_str());
        }
    } cleanup{out, temporaryName};

    CopyData(in.Get(), out.Get());
    if (!::FlushFileBuffers(out.Get()))
        Fail();
    if (disposed && !SetDeleteOnClose(out.Get(), false))
        Fail();

    if (RenameByHandle(out.Get(), SystemPath(to))) {
        cleanup.armed = false;
        ::FlushFileBuffers(out.Get());
        return;
    }
    // The rename by handle failed, for whatever reason (a system or file
    // system without it, a file the system would not rename that way):
    // close and move by name. Should the process die between the two, the
    // next copy removes the temporary.
    out.Close();
    if (!::MoveFileExW(temporaryName.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (::GetLastError() == ERROR_ACCESS_DENIED)
            throw WriteRefused();
        Fail();
    }
    cleanup.armed = false;
}

} // namespace zandrel::windows

namespace zandrel {

void FileCopy(std::string_view source, std::string_view destination)
{
    const windows::GameCopy copy = windows::WhereTheGameReads(windows::Wide(source), windows::Wide(destination));
    try {
        windows::CopyInPlace(copy.source, copy.destination);
    } catch (const windows::WriteRefused&) {
        // The player's own VirtualStore never needs more rights than the
        // player has; the game's folder may. The player is then asked, in
        // Windows' own prompt, to let this one copy run as administrator.
        // A read-only file was refused before this and stays refused.
        if (copy.virtualStore || !windows::ElevationCanHelp())
            throw;
        const DWORD code = windows::RunElevated(windows::ThisProgram(),
            windows::ElevatedCopyParameters(windows::FullPath(copy.source), windows::FullPath(copy.destination)));
        if (code != 0)
            throw RuntimeError(windows::CopyErrorOf(code));
    }
}

} // namespace zandrel
