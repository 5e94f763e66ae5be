// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The C++ run time's last words when an exception escapes everything, in
// place of libstdc++'s own handler of the same name. That one names the
// exception's type through the C++ demangler, which with the printf
// machinery it needs is about a fifth of Zandrel.exe, for a message written
// to a standard error that a windowed program does not have. This one says
// the same but for the demangled type name, then ends the program the same
// way, with abort(). It writes with fputs, never printf, whose mingw-w64
// version is another 20 KB. The program's handlers trap every error they expect
// (platform/RuntimeError.h): reaching here is a fault, never a path.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler()
{
    static bool terminating = false;
    if (!terminating) {
        terminating = true;
        if (std::exception_ptr current = std::current_exception()) {
            std::fputs("terminate called after throwing an exception\n", stderr);
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                std::fputs("  what():  ", stderr);
                std::fputs(e.what(), stderr);
                std::fputs("\n", stderr);
            } catch (...) {
            }
        } else {
            std::fputs("terminate called without an active exception\n", stderr);
        }
    }
    std::abort();
}

} // namespace __gnu_cxx
