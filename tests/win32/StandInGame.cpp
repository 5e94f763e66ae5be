// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// A stand-in for the game, started as Game\toca2.exe: it notes that it ran
// (and how it was shown) beside itself, opens a window as the game would,
// and goes after a while or when closed.
#include <windows.h>

#include <string>

namespace {

LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY || (message == WM_TIMER && wParam == 1)) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show)
{
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring marker(self, n);
    marker = marker.substr(0, marker.find_last_of(L'\\') + 1) + L"started.txt";
    // The arguments Zandrel passed: none are expected.
    std::string note = "show " + std::to_string(show) + "\r\narguments " + (commandLine && *commandLine ? "some" : "none") + "\r\n";
    HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &written, nullptr);
        CloseHandle(file);
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = GameProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"ZandrelStandInGame";
    RegisterClassW(&wc);
    HWND window = CreateWindowW(wc.lpszClassName, L"TOCA 2 (jeu de test)", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
        320, 200, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    SetTimer(window, 1, 15000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
