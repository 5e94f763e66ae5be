// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Zandrel for Windows: one window toolkit, the system's own, over the shared
// handlers and layouts.
#include "ui/win32/Program.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return zandrel::win32::RunProgram(instance);
}
