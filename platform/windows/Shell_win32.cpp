// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Shell.h"

#include "platform/ProgramMachine.h"
#include "platform/RuntimeError.h"
#include "platform/windows/Elevation.h"
#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace zandrel {
namespace {

// The processes this program started, held open so that how one ended can
// still be read once it has gone (its number may be another's by then).
// A launch ends the program or tells a failure, so the list stays short.
std::vector<std::pair<TaskId, HANDLE>>& StartedTasks()
{
    static std::vector<std::pair<TaskId, HANDLE>> tasks;
    return tasks;
}

HANDLE* FindTask(TaskId task)
{
    for (auto& [id, process] : StartedTasks()) {
        if (id == task)
            return &process;
    }
    return nullptr;
}

void KeepTask(TaskId task, HANDLE process)
{
    if (HANDLE* old = FindTask(task)) {
        ::CloseHandle(*old);
        *old = process;
    } else {
        StartedTasks().emplace_back(task, process);
    }
}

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
        if (error == kElevationRequired) {
            const HANDLE started = windows::StartAsExplorerWould(path, startup.wShowWindow);
            if (!started)
                return 0; // started, but with no process to bring forward
            const TaskId task = static_cast<TaskId>(::GetProcessId(started));
            KeepTask(task, started);
            return task;
        }
        throw RuntimeError(windows::ErrorFromLastError(error, errFileNotFound));
    }
    ::CloseHandle(process.hThread);
    const TaskId task = static_cast<TaskId>(process.dwProcessId);
    KeepTask(task, process.hProcess);
    return task;
}

std::optional<int> TaskExitStatus(TaskId task)
{
    const HANDLE* process = FindTask(task);
    DWORD code = 0;
    if (!process || ::WaitForSingleObject(*process, 0) != WAIT_OBJECT_0 || !::GetExitCodeProcess(*process, &code))
        return std::nullopt;
    return static_cast<int>(code);
}

// Windows runs the game itself: no Wine to ask about.
Wine32Bit WineRuns32Bit()
{
    return Wine32Bit::Unknown;
}

std::optional<std::uint16_t> ProgramMachine(std::string_view program)
{
    const HANDLE file = ::CreateFileW(windows::Wide(program).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes(kPeHeaderBytes, '\0');
    DWORD read = 0;
    const bool ok = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != 0;
    ::CloseHandle(file);
    bytes.resize(ok ? read : 0);
    return PeMachineOf(bytes);
}

} // namespace zandrel
