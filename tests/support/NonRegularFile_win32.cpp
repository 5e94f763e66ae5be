// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "support/TestSupport.h"

#include <windows.h>

#include <string>

namespace zandrel::test {
namespace {

using UnixFileName = char*(CDECL*)(const WCHAR*);

// Wine maps a Windows path to the Unix file behind it; Windows has none.
UnixFileName WineUnixFileName()
{
    return reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
}

std::wstring Quoted(const std::string& unixPath)
{
    std::wstring wide(unixPath.begin(), unixPath.end()); // the test folders' paths are ASCII
    return L"\"" + wide + L"\"";
}

// True once the folder lists the name (Wine reports no attributes for a
// named pipe or a link to a device, but lists them).
bool Listed(const fs::path& at)
{
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(at.wstring().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return true;
}

// Wine starts a Unix program named by its Windows path as it would a Windows
// one, but its process handle does not wait for it: the callers wait for
// its work.
bool StartUnix(const wchar_t* program, const std::wstring& arguments)
{
    std::wstring commandLine = std::wstring(L"\"") + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

bool RunUnix(const wchar_t* program, std::wstring arguments, const fs::path& at, bool listedAfter)
{
    if (!StartUnix(program, arguments))
        return false;
    for (int i = 0; i < 1000; ++i) {
        if (Listed(at) == listedAfter)
            return true;
        ::Sleep(10);
    }
    return false;
}

std::string UnixPath(UnixFileName unixName, const fs::path& p)
{
    char* name = unixName(p.wstring().c_str());
    std::string s = name ? name : "";
    if (name)
        ::HeapFree(::GetProcessHeap(), 0, name);
    return s;
}

} // namespace

ScopedSpecialFile::ScopedSpecialFile(SpecialFile kind, fs::path at, const fs::path& folder)
    : at_(std::move(at))
{
    const UnixFileName unixName = WineUnixFileName();
    if (!unixName)
        return;
    const std::wstring where = Quoted(UnixPath(unixName, at_));
    switch (kind) {
    case SpecialFile::NamedPipe:
        made_ = RunUnix(L"Z:\\usr\\bin\\mkfifo", where, at_, true);
        break;
    case SpecialFile::LinkToEndlessDevice:
        made_ = RunUnix(L"Z:\\usr\\bin\\ln", L"-s /dev/zero " + where, at_, true);
        break;
    case SpecialFile::LinkToFolder:
    case SpecialFile::LinkToFile:
        made_ = RunUnix(L"Z:\\usr\\bin\\ln", L"-s " + Quoted(UnixPath(unixName, folder)) + L" " + where, at_, true);
        break;
    }
}

// DeleteFileW fails on these under Wine, and std::filesystem::remove_all
// loops for ever on them.
ScopedSpecialFile::~ScopedSpecialFile()
{
    if (made_)
        RunUnix(L"Z:\\usr\\bin\\rm", L"-f " + Quoted(UnixPath(WineUnixFileName(), at_)), at_, false);
}

namespace {

ULONGLONG DiskSize(const fs::path& at)
{
    ULARGE_INTEGER total{};
    return ::GetDiskFreeSpaceExW(at.wstring().c_str(), nullptr, &total, nullptr) ? total.QuadPart : 0;
}

// Runs a Unix tool and waits until the disk at `at` is small, or is no more.
bool RunUntil(const wchar_t* program, const std::wstring& arguments, const fs::path& at, bool small)
{
    if (!StartUnix(program, arguments))
        return false;
    for (int i = 0; i < 300; ++i) {
        const ULONGLONG size = DiskSize(at);
        if (size != 0 && (size <= (2u << 20)) == small)
            return true;
        ::Sleep(10);
    }
    return false;
}

} // namespace

// Wine runs the Unix mount as the Unix user that runs the tests.
ScopedSmallDisk::ScopedSmallDisk(fs::path at)
    : at_(std::move(at))
{
    fs::create_directory(at_);
    const UnixFileName unixName = WineUnixFileName();
    if (!unixName) {
        why_ = "no Unix mount outside Wine";
        return;
    }
    made_ = RunUntil(L"Z:\\bin\\mount", L"-t tmpfs -o size=1m tmpfs " + Quoted(UnixPath(unixName, at_)), at_, true);
    if (!made_)
        why_ = "mount refused a tmpfs (it needs root)";
}

ScopedSmallDisk::~ScopedSmallDisk()
{
    if (made_)
        RunUntil(L"Z:\\bin\\umount", L"-l " + Quoted(UnixPath(WineUnixFileName(), at_)), at_, false);
}

} // namespace zandrel::test
