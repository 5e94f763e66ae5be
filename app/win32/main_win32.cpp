// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Zandrel for Windows: one window toolkit, the system's own, over the shared
// handlers and layouts.
#include "core/ElevatedCopy.h"
#include "platform/windows/ElevatedCopy.h"
#include "ui/win32/Program.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// An exception no handler traps is a fault, never a path: its text, if it
// has one, then the end. fputs rather than printf, which is 20 KB more.
[[noreturn]] void Terminate() noexcept
{
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::fputs("terminate called after throwing an exception\n  what():  ", stderr);
            std::fputs(e.what(), stderr);
            std::fputs("\n", stderr);
        } catch (...) {
            std::fputs("terminate called after throwing an exception\n", stderr);
        }
    } else {
        std::fputs("terminate called without an active exception\n", stderr);
    }
    std::abort();
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    std::set_terminate(Terminate);
    // Started elevated by another Zandrel for one copy: that copy alone, no
    // window, and its error number as the exit code.
    if (commandLine && zandrel::windows::IsElevatedCopyRequest(commandLine))
        return zandrel::RunElevatedCopyRequest(commandLine);
    return zandrel::win32::RunProgram(instance);
}
