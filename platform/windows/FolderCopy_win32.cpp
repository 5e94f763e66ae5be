// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The copy acts on handles: the folder is opened once and the temporary is
// created, written and renamed relative to it, so no later change of a name
// (a folder swapped for a link) can move the write elsewhere.
#include "platform/windows/FolderCopy.h"

#include "platform/FileCopy.h"
#include "platform/RuntimeError.h"
#include "platform/windows/Elevation.h"
#include "platform/windows/Paths.h"
#include "platform/windows/WindowsError.h"

#include <winternl.h>

#include <cstring>
#include <cwctype>
#include <memory>
#include <vector>

namespace zandrel::windows {
namespace {

[[noreturn]] void Fail(DWORD code, int whenMissing = errPathFileAccess)
{
    throw RuntimeError(ErrorFromLastError(code, whenMissing));
}

// The status codes these calls give, from the system's documentation.
constexpr NTSTATUS kSuccess = 0;
constexpr NTSTATUS kAccessDenied = static_cast<NTSTATUS>(0xC0000022);
constexpr NTSTATUS kNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS kSharingViolation = static_cast<NTSTATUS>(0xC0000043);
constexpr NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BB);
constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS kInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
constexpr NTSTATUS kNotImplemented = static_cast<NTSTATUS>(0xC0000002);
constexpr ULONG kFileOpen = 1;    // FILE_OPEN
constexpr ULONG kFileCreate = 2;  // FILE_CREATE
constexpr ULONG kNonDirectory = 0x40;          // FILE_NON_DIRECTORY_FILE
constexpr ULONG kSynchronousIo = 0x20;         // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG kSequentialOnly = 0x04;        // FILE_SEQUENTIAL_ONLY
constexpr ULONG kOpenReparsePoint = 0x00200000; // FILE_OPEN_REPARSE_POINT
constexpr int kFileRenameInformation = 10;

struct RenameInformation {
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    ULONG FileNameLength;
    WCHAR FileName[1];
};

using NtSetInformationFileCall = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, int);
using RtlNtStatusToDosErrorCall = ULONG(NTAPI*)(NTSTATUS);

FARPROC Ntdll(const char* name)
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name);
}

DWORD DosError(NTSTATUS status)
{
    static const auto convert = reinterpret_cast<RtlNtStatusToDosErrorCall>(
        reinterpret_cast<void*>(Ntdll("RtlNtStatusToDosError")));
    return convert ? convert(status) : ERROR_GEN_FAILURE;
}

// Opens or creates leaf inside the opened folder, relative to its handle.
NTSTATUS OpenInFolder(HANDLE folder, std::wstring_view leaf, ACCESS_MASK access, ULONG share, ULONG disposition,
    ULONG options, Handle& out)
{
    UNICODE_STRING name;
    name.Buffer = const_cast<PWSTR>(leaf.data());
    name.Length = name.MaximumLength = static_cast<USHORT>(leaf.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE file = nullptr;
    const NTSTATUS status = Elevation().createFile(&file, access | SYNCHRONIZE, &attributes, &io, nullptr,
        FILE_ATTRIBUTE_NORMAL, share, disposition, options | kSynchronousIo, nullptr, 0);
    if (status == kSuccess)
        out = Handle(file);
    return status;
}

NTSTATUS RenameInFolder(HANDLE file, HANDLE folder, std::wstring_view leaf)
{
    static const auto set = reinterpret_cast<NtSetInformationFileCall>(
        reinterpret_cast<void*>(Ntdll("NtSetInformationFile")));
    if (!set)
        return kNotImplemented;
    const std::size_t bytes = sizeof(RenameInformation) + leaf.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(bytes, 0);
    auto* rename = reinterpret_cast<RenameInformation*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<ULONG>(leaf.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, leaf.data(), leaf.size() * sizeof(wchar_t));
    IO_STATUS_BLOCK io{};
    return set(file, &io, rename, static_cast<ULONG>(bytes), kFileRenameInformation);
}

std::wstring Join(const std::wstring& folder, std::wstring_view name)
{
    if (!folder.empty() && folder.back() == L'\\')
        return folder + std::wstring(name);
    return folder + L'\\' + std::wstring(name);
}

// A copy's temporary is named after its destination and the program, with
// eight hex digits: "name.bfa.zandrel-1A2B3C4D.tmp". No one else would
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

// While the disposition is set, the system deletes the file when its last
// handle goes, however the process ends.
bool SetDeleteOnClose(HANDLE file, bool on)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = on ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// The names the opened folder lists, read through its handle.
std::vector<std::wstring> Names(HANDLE folder)
{
    std::vector<std::wstring> names;
    alignas(8) unsigned char buffer[64 * 1024];
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    while (::GetFileInformationByHandleEx(folder, kind, buffer, sizeof buffer)) {
        kind = FileIdBothDirectoryInfo;
        for (auto* entry = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buffer);;
             entry = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<unsigned char*>(entry)
                 + entry->NextEntryOffset)) {
            names.emplace_back(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (entry->NextEntryOffset == 0)
                break;
        }
    }
    return names;
}

// Removes what a copy killed before it could clean up left in the folder:
// files of our name form, each opened without following a link, checked by
// that handle to be a plain file of this very folder, and removed by it. A
// running copy holds its temporary without sharing it, so that one cannot
// be opened and stays; so does a link (Wine opens a Unix link's target: its
// final path is elsewhere), and whatever cannot be removed now is tried
// again at the next copy.
void RemoveLeftovers(const OpenedFile& folder, std::wstring_view target)
{
    for (const std::wstring& name : Names(folder.handle.Get())) {
        if (!IsTemporaryName(name, target))
            continue;
        Handle file;
        if (OpenInFolder(folder.handle.Get(), name, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                kFileOpen, kNonDirectory | kOpenReparsePoint, file)
            != kSuccess)
            continue;
        BY_HANDLE_FILE_INFORMATION info;
        if (!::GetFileInformationByHandle(file.Get(), &info)
            || (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
            || info.nNumberOfLinks != 1 || !SameName(FinalPathOf(file.Get()), Join(folder.finalPath, name)))
            continue;
        SetDeleteOnClose(file.Get(), true);
    }
}

// Creates a new temporary for target in the folder, opened for this copy
// alone.
Handle CreateTemporary(const OpenedFile& folder, std::wstring_view target, std::wstring& leaf)
{
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    unsigned number = static_cast<unsigned>(now.QuadPart) ^ (::GetCurrentProcessId() * 0x9E3779B1u) ^ ::GetTickCount();
    for (int tries = 0; tries < 0x10000; ++tries, number = number * 1664525u + 1013904223u) {
        wchar_t digits[kTemporaryDigits + 1];
        wsprintfW(digits, L"%08X", number);
        leaf = std::wstring(target) + std::wstring(kTemporaryMark) + digits + std::wstring(kTemporaryEnd);
        Handle out;
        const NTSTATUS status = OpenInFolder(folder.handle.Get(), leaf, GENERIC_READ | GENERIC_WRITE | DELETE, 0,
            kFileCreate, kNonDirectory | kSequentialOnly, out);
        if (status == kSuccess)
            return out;
        if (status == kAccessDenied)
            throw CopyRefused();
        if (status != kNameCollision)
            Fail(DosError(status), errPathNotFound);
    }
    Fail(ERROR_FILE_EXISTS);
}

void CopyData(HANDLE in, HANDLE out)
{
    constexpr DWORD kBlock = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in, buffer.get(), kBlock, &got, nullptr))
            Fail(::GetLastError(), errDeviceIO);
        if (got == 0)
            return;
        for (DWORD done = 0; done < got;) {
            DWORD wrote = 0;
            if (!::WriteFile(out, buffer.get() + done, got - done, &wrote, nullptr))
                Fail(::GetLastError(), errDeviceIO);
            if (wrote == 0)
                Fail(ERROR_DISK_FULL);
            done += wrote;
        }
    }
}

// A refusal of the destination for want of rights, or a file another
// program holds open (the game, running): only the first is CopyRefused.
[[noreturn]] void FailReplacing(const OpenedFile& folder, std::wstring_view leaf)
{
    Handle probe;
    const NTSTATUS status = OpenInFolder(folder.handle.Get(), leaf, DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, kFileOpen, kOpenReparsePoint, probe);
    if (status == kSharingViolation)
        throw RuntimeError(errPermissionDenied);
    throw CopyRefused();
}

bool SameFileAs(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
        && a.nFileIndexLow == b.nFileIndexLow;
}

} // namespace

std::wstring FinalPathOf(HANDLE handle)
{
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    if (n == 0 || n >= final.size())
        return {};
    final.resize(n);
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return L"\\\\" + final.substr(8);
    if (final.rfind(L"\\\\?\\", 0) == 0)
        return final.substr(4);
    return final;
}

OpenedFile OpenFolder(const std::wstring& path, bool refuseLinks)
{
    OpenedFile folder;
    folder.path = path;
    // Opened only to list it and to act relative to it: a protected folder
    // opens so, and refuses later, when a file is to be made in it.
    folder.handle = Handle(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (refuseLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr));
    if (!folder.handle.Valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED)
            throw CopyRefused();
        Fail(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error, errPathNotFound);
    }
    if (!::GetFileInformationByHandle(folder.handle.Get(), &folder.info)
        || !(folder.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RuntimeError(errPathNotFound);
    if (refuseLinks && (folder.info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        throw RuntimeError(errPathFileAccess);
    folder.finalPath = FinalPathOf(folder.handle.Get());
    if (folder.finalPath.empty())
        throw RuntimeError(errPathNotFound);
    return folder;
}

OpenedFile OpenSourceFile(const std::wstring& path)
{
    OpenedFile source;
    source.path = path;
    source.handle = OpenRegularFile(path);
    if (!::GetFileInformationByHandle(source.handle.Get(), &source.info))
        Fail(::GetLastError(), errDeviceIO);
    source.finalPath = FinalPathOf(source.handle.Get());
    return source;
}

void CopyIntoFolder(const OpenedFile& source, const OpenedFile& folder, std::wstring_view leaf, bool byNameToo)
{
    {
        Handle existing;
        if (OpenInFolder(folder.handle.Get(), leaf, FILE_READ_ATTRIBUTES,
                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, kFileOpen, kOpenReparsePoint, existing)
            == kSuccess) {
            BY_HANDLE_FILE_INFORMATION info;
            if (::GetFileInformationByHandle(existing.Get(), &info)) {
                if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
                    throw RuntimeError(errPathFileAccess);
                if (SameFileAs(info, source.info))
                    return;
            }
        }
    }

    // Earlier copies' leftovers go first: a killed copy's whole temporary
    // may be what takes the free space.
    RemoveLeftovers(folder, leaf);

    // The old file stays until the new one is whole, so the whole size must
    // be free beside it; a full disk is then told before anything is written.
    const unsigned long long size = (static_cast<unsigned long long>(source.info.nFileSizeHigh) << 32)
        | source.info.nFileSizeLow;
    ULARGE_INTEGER available{};
    if (::GetDiskFreeSpaceExW(folder.path.c_str(), &available, nullptr, nullptr) && available.QuadPart < size)
        throw RuntimeError(errDiskFull);

    // The copy is written beside the destination, made durable, and only then
    // takes its place in one step, so the game's file is never left
    // half-written. Until then the temporary is marked for deletion, so a
    // copy killed midway leaves nothing behind.
    std::wstring temporaryLeaf;
    Handle out = CreateTemporary(folder, leaf, temporaryLeaf);
    const bool disposed = SetDeleteOnClose(out.Get(), true);
    struct Cleanup {
        Handle& out;
        bool armed = true;
        ~Cleanup()
        {
            if (armed && out.Valid())
                SetDeleteOnClose(out.Get(), true);
        }
    } cleanup{out};

    // The source is read from its start, by the handle that was checked.
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(source.handle.Get(), start, nullptr, FILE_BEGIN))
        Fail(::GetLastError(), errDeviceIO);
    CopyData(source.handle.Get(), out.Get());
    if (!::FlushFileBuffers(out.Get()))
        Fail(::GetLastError());
    if (disposed && !SetDeleteOnClose(out.Get(), false))
        Fail(::GetLastError());

    const NTSTATUS status = RenameInFolder(out.Get(), folder.handle.Get(), leaf);
    if (status == kSuccess) {
        cleanup.armed = false;
        ::FlushFileBuffers(out.Get());
        return;
    }
    if (status == kAccessDenied || status == kSharingViolation)
        FailReplacing(folder, leaf);
    const bool unsupported = status == kNotSupported || status == kInvalidParameter || status == kInvalidInfoClass
        || status == kNotImplemented;
    if (!byNameToo || !unsupported)
        Fail(DosError(status));
    // A file system that renames only by name: close and move by name.
    // Should the process die between the two, the next copy removes the
    // temporary.
    cleanup.armed = false;
    out.Close();
    const std::wstring from = Join(folder.path, temporaryLeaf);
    if (!::MoveFileExW(from.c_str(), Join(folder.path, leaf).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(from.c_str());
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
            FailReplacing(folder, leaf);
        Fail(error);
    }
}

} // namespace zandrel::windows
