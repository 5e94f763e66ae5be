// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Zandrel for Windows: one window toolkit, the system's own, over the shared
// handlers and layouts.
#include "core/ElevatedCopy.h"
#include "platform/windows/ElevatedCopy.h"
#include "ui/win32/Program.h"

#include <windows.h>

#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <exception>

namespace {

// An exception no handler traps is a fault, never a path: its text, if it
// has one, then the end. fputs rather than printf, which is 20 KB more.
[[noreturn]] void Terminate() noexcept
{
    // Asked of the ABI rather than by rethrowing: with no exception active a
    // rethrow would call std::terminate again from inside this handler.
    if (!abi::__cxa_current_exception_type()) {
        std::fputs("terminate called without an active exception\n", stderr);
    } else {
        try {
            throw;
        } catch (const std::exception& e) {
            std::fputs("terminate called after throwing an exception\n  what():  ", stderr);
            std::fputs(e.what(), stderr);
            std::fputs("\n", stderr);
        } catch (...) {
            std::fputs("terminate called after throwing an exception\n", stderr);
        }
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
