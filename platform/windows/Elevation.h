// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

#include <shellapi.h>
#include <winternl.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zandrel::windows {

// The system's own NtCreateFile and policy reading, for ElevationCalls.
LONG NTAPI SystemCreateFile(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG,
    ULONG, ULONG, PVOID, ULONG);
DWORD SystemPolicy(LPCWSTR name, DWORD whenMissing);

// The system calls where Windows refuses for want of an administrator's
// rights, tells what the player's account is, or asks the player for more
// rights. Wine has no such prompt and no limited token, so the tests put
// doubles in their place; the program runs with the system's own.
struct ElevationCalls {
    std::function<BOOL(LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR,
        LPSTARTUPINFOW, LPPROCESS_INFORMATION)>
        createProcess = ::CreateProcessW;
    std::function<BOOL(SHELLEXECUTEINFOW*)> shellExecuteEx = ::ShellExecuteExW;
    std::function<BOOL(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD)> getTokenInformation =
        ::GetTokenInformation;
    // Creates or opens a file relative to an opened folder (NtCreateFile):
    // the copy's writes into the game's folder, which a protected folder
    // refuses. Returns the system's status.
    std::function<LONG(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG, ULONG,
        ULONG, PVOID, ULONG)>
        createFile = SystemCreateFile;
    // A value of the machine's user account control policy, such as
    // EnableLUA or EnableVirtualization (the key Policies\System under
    // Windows\CurrentVersion of HKLM's Software\Microsoft), whenMissing
    // when it is not set.
    std::function<DWORD(LPCWSTR name, DWORD whenMissing)> systemPolicy = SystemPolicy;
};

ElevationCalls& Elevation();

// This program's own file.
std::wstring ThisProgram();

// Runs program with parameters elevated, hidden, through Windows' own
// prompt (consent, or an administrator's password), and waits for it to end.
// While the prompt is up and the program runs, the thread's windows paint
// but take no input, as under a modal box. Returns its exit code. Raises 70
// when the player declines or elevation fails.
DWORD RunElevated(const std::wstring& program, const std::wstring& parameters);

// Starts a program as Explorer would, so that Windows asks for consent when
// it has to run elevated, and returns its process handle, which the caller
// then owns, without waiting for it; null when the shell started it but
// gave no process. Raises 70 when the player declines, and the system's
// error otherwise.
HANDLE StartAsExplorerWould(const std::wstring& program, int showCommand);

} // namespace zandrel::windows
