// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// A stand-in for the 32-bit game: it writes, on its C: drive, the path it
// was started from and the width of its pointers, then ends. Where that
// file lands tells which Wine prefix the game ran in.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    char text[4 * MAX_PATH + 16] = {};
    int size = WideCharToMultiByte(CP_UTF8, 0, exe, int(length), text, sizeof text - 16, nullptr, nullptr);
    const char* bits = sizeof(void*) == 4 ? "|32" : "|64";
    for (const char* b = bits; *b; ++b)
        text[size++] = *b;
    HANDLE file = CreateFileW(L"C:\\zandrel-game-ran.txt.new", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, text, DWORD(size), &written, nullptr);
    CloseHandle(file);
    // Renamed once whole, so the test never reads half of it.
    return MoveFileExW(L"C:\\zandrel-game-ran.txt.new", L"C:\\zandrel-game-ran.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
