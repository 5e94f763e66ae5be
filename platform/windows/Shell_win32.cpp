// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Shell.h"

#include "platform/RuntimeError.h"
#include "platform/windows/Elevation.h"
#include "platform/windows/WindowsError.h"

#include <windows.h>

namespace zandrel {
namespace {

// Documented with the system error codes; mingw-w64's headers lack it.
constexpr DWORD kElevationRequired = 740; // ERROR_ELEVATION_REQUIRED

} // namespace

TaskId Shell(std::string_view program, int windowStyle)
{
    const std::wstring path = windows::Wide(program);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw RuntimeError(windows::ErrorFromLastError(::GetLastError(), errFileNotFound));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        throw RuntimeError(errPathFileAccess);

    // The path is the application name, so it is never split at its blanks;
    // the command line holds only the quoted path, which programs expect as
    // their first argument.
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(windowStyle == vbMinimizedFocus ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    PROCESS_INFORMATION process{};
    if (!windows::Elevation().createProcess(
            path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        const DWORD error = ::GetLastError();
        // A game marked to run as administrator cannot be created from here:
        // Explorer's way starts it, Windows asking the player first.
        if (error == kElevationRequired)
            return windows::StartAsExplorerWould(path, startup.wShowWindow);
        throw RuntimeError(windows::ErrorFromLastError(error, errFileNotFound));
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<TaskId>(process.dwProcessId);
}

} // namespace zandrel
