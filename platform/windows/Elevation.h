// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zandrel::windows {

// The system calls where Windows refuses for want of an administrator's
// rights, or asks the player for them. Wine has no such prompt and no
// limited token, so the tests put doubles in their place; the program runs
// with the system's own.
struct ElevationCalls {
    std::function<BOOL(LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR,
        LPSTARTUPINFOW, LPPROCESS_INFORMATION)>
        createProcess = ::CreateProcessW;
    std::function<BOOL(SHELLEXECUTEINFOW*)> shellExecuteEx = ::ShellExecuteExW;
    std::function<BOOL(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD)> getTokenInformation =
        ::GetTokenInformation;
    // Creates the copy's temporary file beside the destination: the first
    // write into the game's folder, where a protected folder refuses it.
    std::function<HANDLE(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)> createTemporary =
        ::CreateFileW;
};

ElevationCalls& Elevation();

// True when the process runs with the limited half of an administrator's
// token, which the player's consent can raise. An elevated process, or a
// system without UAC, has nothing to gain.
bool ElevationCanHelp();

// This program's own file.
std::wstring ThisProgram();

// Runs program with parameters elevated, hidden, through Windows' own
// prompt, and waits for it to end. While it runs the thread's windows paint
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
