// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Zandrel for Windows: one window toolkit, the system's own, over the shared
// handlers and layouts.
#include "core/ElevatedCopy.h"
#include "platform/windows/ElevatedCopy.h"
#include "ui/win32/Program.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    // Started elevated by another Zandrel for one copy: that copy alone, no
    // window, and its error number as the exit code.
    if (commandLine && zandrel::windows::IsElevatedCopyRequest(commandLine))
        return zandrel::RunElevatedCopyRequest(commandLine);
    return zandrel::win32::RunProgram(instance);
}
