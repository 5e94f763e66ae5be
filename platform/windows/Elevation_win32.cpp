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

// Waits for the object (a process, a thread), dispatching every message but
// the user's input, so that the windows repaint and answer other programs
// meanwhile. Input that came during the wait is dropped to the end, not kept
// for afterwards.
void WaitPainting(HANDLE object)
{
    bool quit = false;
    WPARAM quitCode = 0;
    do
        DispatchAllButInput(quit, quitCode);
    while (::MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1);
    DispatchAllButInput(quit, quitCode);
    // An end asked for meanwhile is the event loop's to act on.
    if (quit)
        ::PostQuitMessage(static_cast<int>(quitCode));
}

// ShellExecuteExW may hand the work to shell extensions, which want COM
// initialised on the calling thread, apartment-threaded.
class ComApartment {
public:
    ComApartment()
    {
        // ole32 is one of the system's known DLLs: always System32's own.
        ole32_ = ::LoadLibraryW(L"ole32.dll");
        using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
        const auto initialize = ole32_ ? reinterpret_cast<Initialize>(
                                             reinterpret_cast<void*>(::GetProcAddress(ole32_, "CoInitializeEx")))
                                       : nullptr;
        // S_FALSE (already initialised) is balanced by CoUninitialize too.
        initialized_ = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ~ComApartment()
    {
        using Uninitialize = void(WINAPI*)();
        if (initialized_) {
            if (const auto uninitialize = reinterpret_cast<Uninitialize>(
                    reinterpret_cast<void*>(::GetProcAddress(ole32_, "CoUninitialize"))))
                uninitialize();
        }
        if (ole32_)
            ::FreeLibrary(ole32_);
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HMODULE ole32_ = nullptr;
    bool initialized_ = false;
};

// The prompt's call, made on a thread of its own: ShellExecuteExW returns
// only once the player has answered, and meanwhile the windows of the
// calling thread must still paint.
struct PromptCall {
    SHELLEXECUTEINFOW* info;
    BOOL ok = FALSE;
    DWORD error = ERROR_GEN_FAILURE;
};

DWORD WINAPI AskOnItsOwnThread(LPVOID parameter)
{
    auto& call = *static_cast<PromptCall*>(parameter);
    try {
        const ComApartment com;
        call.ok = Elevation().shellExecuteEx(call.info);
        call.error = call.ok ? 0 : ::GetLastError();
    } catch (...) {
        call.ok = FALSE;
    }
    return 0;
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

LONG NTAPI SystemCreateFile(PHANDLE file, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes, PIO_STATUS_BLOCK io,
    PLARGE_INTEGER size, ULONG fileAttributes, ULONG share, ULONG disposition, ULONG options, PVOID ea, ULONG eaLength)
{
    using Call = LONG(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG,
        ULONG, ULONG, PVOID, ULONG);
    // ntdll is in every process; its import library is not in every toolchain.
    static const auto call = reinterpret_cast<Call>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
    if (!call)
        return static_cast<LONG>(0xC0000002); // STATUS_NOT_IMPLEMENTED
    return call(file, access, attributes, io, size, fileAttributes, share, disposition, options, ea, eaLength);
}

DWORD SystemPolicy(LPCWSTR name, DWORD whenMissing)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", 0,
            KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key)
        != ERROR_SUCCESS)
        return whenMissing;
    DWORD value = 0, type = 0, bytes = sizeof value;
    const LSTATUS status = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_DWORD ? value : whenMissing;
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
    PromptCall call{&info};
    if (const HANDLE thread = ::CreateThread(nullptr, 0, AskOnItsOwnThread, &call, 0, nullptr)) {
        const Handle asking(thread);
        WaitPainting(asking.Get());
        ::WaitForSingleObject(asking.Get(), INFINITE);
    } else {
        AskOnItsOwnThread(&call);
    }
    if (!call.ok)
        FailStart(call.error);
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
    const ComApartment com;
    if (!Elevation().shellExecuteEx(&info))
        FailStart(::GetLastError());
    return info.hProcess;
}

} // namespace zandrel::windows
