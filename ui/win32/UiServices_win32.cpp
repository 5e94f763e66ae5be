// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/UiServices_win32.h"

#include "platform/RuntimeError.h"
#include "ui/win32/Program.h"
#include "ui/win32/Win32Text.h"
#include "platform/windows/WideText.h"

#include <windows.h>

namespace zandrel::win32 {
namespace {

// A program that has just been started may not have opened its window yet;
// it is given this long to do so.
constexpr DWORD kActivationWaitMs = 2000;

struct WindowSearch {
    DWORD processId;
    HWND found = nullptr;
    bool foundUnowned = false;
};

BOOL CALLBACK ConsiderWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !::IsWindowVisible(window))
        return TRUE;
    // The task's main window is the one nobody owns; an owned one serves
    // only when there is no other.
    const bool unowned = ::GetWindow(window, GW_OWNER) == nullptr;
    if (!search.found || (unowned && !search.foundUnowned)) {
        search.found = window;
        search.foundUnowned = unowned;
    }
    return !search.foundUnowned;
}

HWND FindTaskWindow(DWORD processId)
{
    WindowSearch search{processId};
    ::EnumWindows(ConsiderWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

void Win32UiServices::MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title)
{
    // Never the active window: while another program is in front there is
    // none, and an ownerless box would leave the main window taking input.
    HWND owner = program ? program->ShowingWindow() : nullptr;
    const UINT type = MB_OK | ((style & vbCritical) == vbCritical ? MB_ICONSTOP : 0u) | (owner ? 0u : MB_TASKMODAL);
    const std::wstring text = Wide(prompt);
    const std::wstring caption = Wide(title.value_or(kApplicationTitle));
    ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

void Win32UiServices::AppActivate(TaskId task)
{
    const DWORD processId = static_cast<DWORD>(task);
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    const DWORD start = ::GetTickCount();
    if (process)
        ::WaitForInputIdle(process, kActivationWaitMs);
    HWND window = FindTaskWindow(processId);
    while (!window && ::GetTickCount() - start < kActivationWaitMs) {
        // A task that has ended will never show a window.
        if (!process || ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            break;
        ::Sleep(20);
        window = FindTaskWindow(processId);
    }
    if (process)
        ::CloseHandle(process);
    if (!window)
        throw RuntimeError(errInvalidCall);
    // Activation leaves the window's state alone: a game started minimised
    // stays so, with the focus.
    ::SetForegroundWindow(window);
}

void Win32UiServices::End()
{
    // At once: no window is told it is closing, no handler runs.
    ::ExitProcess(0);
}

} // namespace zandrel::win32
