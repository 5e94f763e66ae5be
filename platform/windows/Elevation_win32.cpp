// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/Elevation.h"

#include "platform/RuntimeError.h"
#include "platform/windows/RegularFile.h"
#include "platform/windows/WindowsError.h"

#include <vector>

namespace zandrel::windows {
namespace {

struct ThreadWindows {
    HWND showing = nullptr;
    std::vector<HWND> enabled;
};

BOOL CALLBACK NoteWindow(HWND window, LPARAM parameter)
{
    auto& windows = *reinterpret_cast<ThreadWindows*>(parameter);
    if (::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        if (!windows.showing)
            windows.showing = window;
        windows.enabled.push_back(window);
    }
    return TRUE;
}

// For the time of a wait, the thread's windows are disabled as a modal box
// disables its owner, and get their input back afterwards.
class InputHeldBack {
public:
    InputHeldBack()
        : focus_(::GetFocus())
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), NoteWindow, reinterpret_cast<LPARAM>(&windows_));
        for (HWND window : windows_.enabled)
            ::EnableWindow(window, FALSE);
    }
    ~InputHeldBack()
    {
        for (auto it = windows_.enabled.rbegin(); it != windows_.enabled.rend(); ++it) {
            if (::IsWindow(*it))
                ::EnableWindow(*it, TRUE);
        }
        if (focus_ && ::IsWindow(focus_) && ::IsWindowVisible(focus_))
            ::SetFocus(focus_);
    }
    InputHeldBack(const InputHeldBack&) = delete;
    InputHeldBack& operator=(const InputHeldBack&) = delete;

    // The window a prompt stands for: the first one that was showing.
    HWND Showing() const noexcept { return windows_.showing; }

private:
    HWND focus_;
    ThreadWindows windows_;
};

bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_NCMOUSEHOVER
        || message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE;
}

// Dispatches what the queue holds but the user's input, which goes.
void DispatchAllButInput(bool& quit, WPARAM& quitCode)
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            quitCode = message.wParam;
        } else if (!IsInput(message.message)) {
            ::DispatchMessageW(&message);
        }
    }
}

// Waits for the process, dispatching every message but the user's input, so
// that the windows repaint and answer other programs meanwhile. Input that
// came during the wait is dropped to the end, not kept for afterwards.
void WaitPainting(HANDLE process)
{
    bool quit = false;
    WPARAM quitCode = 0;
    do
        DispatchAllButInput(quit, quitCode);
    while (::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1);
    DispatchAllButInput(quit, quitCode);
    // An end asked for meanwhile is the event loop's to act on.
    if (quit)
        ::PostQuitMessage(static_cast<int>(quitCode));
}

[[noreturn]] void FailStart(DWORD error)
{
    // A declined prompt is a refusal, whatever the calling code makes of it.
    throw RuntimeError(error == ERROR_CANCELLED ? errPermissionDenied : ErrorFromLastError(error, errPermissionDenied));
}

} // namespace

ElevationCalls& Elevation()
{
    static ElevationCalls calls;
    return calls;
}

bool ElevationCanHelp()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const Handle owned(token);
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD length = 0;
    return Elevation().getTokenInformation(token, TokenElevationType, &type, sizeof type, &length)
        && type == TokenElevationTypeLimited;
}

std::wstring ThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

DWORD RunElevated(const std::wstring& program, const std::wstring& parameters)
{
    const InputHeldBack heldBack;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = heldBack.Showing();
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!Elevation().shellExecuteEx(&info))
        FailStart(::GetLastError());
    if (!info.hProcess)
        throw RuntimeError(errPermissionDenied);
    const Handle process(info.hProcess);
    WaitPainting(process.Get());
    DWORD code = 0;
    if (::WaitForSingleObject(process.Get(), 0) != WAIT_OBJECT_0 || !::GetExitCodeProcess(process.Get(), &code))
        throw RuntimeError(errPermissionDenied);
    return code;
}

HANDLE StartAsExplorerWould(const std::wstring& program, int showCommand)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = program.c_str();
    info.nShow = showCommand;
    if (!Elevation().shellExecuteEx(&info))
        FailStart(::GetLastError());
    return info.hProcess;
}

} // namespace zandrel::windows
