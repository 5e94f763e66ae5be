# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Cross-compiles for 32-bit x86 Windows with mingw-w64: TOCA 2 is a 32-bit
# game, and one 32-bit program runs on 32- and 64-bit Windows alike and in
# both kinds of Wine prefix. The -win32 variant's run time locks with
# Windows' own primitives, so no winpthread is linked in; it has no
# std::thread nor std::mutex, which the program does not use.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Windows 7 is the oldest system the programs are written for: they are
# compiled against its API (a newer function is looked up at run time, and
# the program-file check in scripts/lib/windows-program-tests.sh holds every
# import to a reviewed list), and every program file says it needs Windows 7
# (subsystem and system version 6.1).
set(zandrel_windows_7 "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
set(CMAKE_C_FLAGS_INIT "${zandrel_windows_7}")
set(CMAKE_CXX_FLAGS_INIT "${zandrel_windows_7}")
set(CMAKE_RC_FLAGS_INIT "${zandrel_windows_7}")

# A small program matters more here than fast code: nothing in it is
# compute-bound, and the tests run the very code that ships. (Cached here
# because CMake would append its own -O3 to a *_RELEASE_INIT value.)
# -ffunction-sections with --gc-sections gains nothing on this target: each
# object's exception tables refer to all its functions, so none is unused.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags for Release builds")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags for Release builds")

set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -Wl,--major-subsystem-version,6,--minor-subsystem-version,1 -Wl,--major-os-version,6,--minor-os-version,1")
