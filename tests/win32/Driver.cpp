// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "Driver.h"

#include "platform/Text.h"
#include "ui/win32/ControlIds.h"

#include <commctrl.h>

#include <stdexcept>

namespace zandrel::wintest {

// Drives another Windows process from outside: it prepares folders and files, starts the program
// in one of them, finds its windows by process id, reads them through window messages and sends
// keys and clicks. A test goes from GameFolder::Make to a Zandrel object, then to the Form and Box
// lookups, which are polled with WaitFor because the other process changes its windows in its own
// time. The process handles belong to the Zandrel object, whose destructor ends a process still
// running. Keys go to the foreground window, so BringToFront must come before them. W and U
// convert between UTF-8 and the UTF-16 of the Windows calls.
std::wstring W(std::string_view utf8)
{
    const std::u16string s = Utf8ToUtf16(utf8);
    return std::wstring(s.begin(), s.end());
}

std::string U(std::wstring_view wide)
{
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// Tests the condition before the clock, so it runs at least once even with a timeout of 0. A slow
// condition is not interrupted and can outlast the timeout.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        // The unsigned difference stays right when the tick count wraps to zero: from 0xFFFFFFF0
        // to 0x10 is 32 ms.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(20);
    }
}

// ---- files

std::wstring ProgramFolder()
{
    wchar_t buffer[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 2);
    std::wstring path(buffer, n);
    // Cuts before the last backslash, so callers add their own separator.
    return path.substr(0, path.find_last_of(L'\\'));
}

void WriteBytes(const std::wstring& path, std::string_view bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot write " + U(path));
    }
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadBytes(const std::wstring& path)
{
    // Sharing reads, writes and deletion lets a file be read while another process still has it
    // open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads as empty, just like an empty one; Exists tells a missing
    // file apart.
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string data;
    char buffer[4096];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, so the count has to end the loop as
    // well.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got)
        data.append(buffer, got);
    CloseHandle(file);
    return data;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolders(const std::wstring& path)
{
    // Starts after the drive's "C:\", so the path must be absolute with a drive letter. For C:\a\b
    // it creates C:\a at i = 4 and C:\a\b at i = 6. Folders already there make the call fail,
    // which is ignored.
    for (std::size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\')
            CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
}

// Deletes depth first, since RemoveDirectoryW takes only an empty folder.
void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses a read-only file, so its attributes are reset first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &found));
        // The search handle keeps the folder open; it is closed before the folder is removed.
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

const std::vector<std::string>& CataloguePackNames()
{
    // The same names, in the same order, as the Pack.dat that GameFolder::Make writes in
    // Windows-1252: change both together. Entries 0 and 2 are equal on purpose of the data, so a
    // name alone does not identify a pack.
    static const std::vector<std::string> names = {"Écurie Zandrel", "Voiture d'été", "Écurie Zandrel", "Pack manquant",
        "Championnat britannique des voitures de tourisme 1998, écuries privées"};
    return names;
}

GameFolder GameFolder::Make(const std::wstring& name, bool withCatalogue, bool withGame)
{
    GameFolder folder{ProgramFolder() + L"\\work\\" + name};
    // Wiped first, so nothing from an earlier run under the same name remains.
    RemoveTree(folder.path);
    MakeFolders(folder.path + L"\\Data\\BFAS");
    WriteBytes(folder.path + L"\\Data\\BFAS\\MainCar7.bfa", "original car");
    WriteBytes(folder.path + L"\\Data\\BFAS\\ecurie1.bfa", "ecurie, first");
    WriteBytes(folder.path + L"\\Data\\BFAS\\ete.bfa", "ete");
    WriteBytes(folder.path + L"\\Data\\BFAS\\ecurie2.bfa", "ecurie, second");
    // The literals are split after \xC9 and some \xE9 because a hex escape swallows every hex
    // digit that follows, and the "c" of "curie" is one. absent.bfa and btcc.bfa are listed here
    // without a file being written for them.
    if (withCatalogue) {
        // Windows-1252, as the game's players write it.
        WriteBytes(folder.path + L"\\Pack.dat",
            "\"ecurie1.bfa\",\"\xC9" "curie Zandrel\"\r\n"
            "\"ete.bfa\",\"Voiture d'\xE9t\xE9\"\r\n"
            "\"ecurie2.bfa\",\"\xC9" "curie Zandrel\"\r\n"
            "\"absent.bfa\",\"Pack manquant\"\r\n"
            // 70 characters, to be shown whole in the open list.
            "\"btcc.bfa\",\"Championnat britannique des voitures de tourisme 1998, \xE9" "curies priv\xE9" "es\"\r\n");
    }
    if (withGame) {
        MakeFolders(folder.path + L"\\Game");
        CopyFileW((ProgramFolder() + L"\\zandrel_standin_game.exe").c_str(), (folder.path + L"\\Game\\toca2.exe").c_str(), FALSE);
    }
    return folder;
}

// ---- window reading

std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    // The time limit keeps a hung program from blocking the tests; its window then reads as "<no
    // answer>".
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return L"<no answer>";
    // WM_GETTEXT counts the terminating null in the buffer size but not in its result, hence one
    // character more here and the cut to got below.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000, &got);
    text.resize(got);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

RECT ClientRectOf(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    // Maps the rectangle's two corners from screen coordinates, which nullptr stands for, to the
    // parent's client area.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

namespace {

// Combo boxes and list boxes answer the same three questions under different message numbers.
// Errors are negative: a failed count gives no items, and a failed text gives an empty item, so
// later items keep their index.
template <UINT CountMessage, UINT LengthMessage, UINT TextMessage>
std::vector<std::wstring> Items(HWND control)
{
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(control, CountMessage, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(control, LengthMessage, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT got = SendMessageW(control, TextMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        items.push_back(text);
    }
    return items;
}

} // namespace

// Asked of the combo box itself, from this process: what any other program
// (a screen reader) reads.
std::vector<std::wstring> ComboItems(HWND combo)
{
    return Items<CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT>(combo);
}

std::vector<std::wstring> ListItems(HWND list)
{
    return Items<LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT>(list);
}

namespace {

// EnumWindows calls back with the stdcall convention on 32-bit x86, to which
// no lambda converts: named callbacks, each given the process id and where to
// put what it finds.
using WindowSearch = std::pair<DWORD, std::vector<HWND>*>;

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->first)
        search->second->push_back(window);
    // TRUE carries the enumeration on to the next window.
    return TRUE;
}

BOOL CALLBACK CollectToolTipWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->first && ClassOf(window) == TOOLTIPS_CLASSW)
        search->second->push_back(window);
    return TRUE;
}

} // namespace

// An open list is a top-level window, not a child of its combo box. The combo box supplies only
// the process id: the result is the first visible list of that process.
HWND OpenListOf(HWND combo)
{
    DWORD process = 0;
    GetWindowThreadProcessId(combo, &process);
    std::vector<HWND> windows;
    WindowSearch search(process, &windows);
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    for (HWND window : windows) {
        if (ClassOf(window) == L"ComboLBox" && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

std::vector<std::pair<HWND, std::wstring>> ToolTips(DWORD processId)
{
    // The tooltip messages carry pointers, which the system does not carry
    // across processes: the structures live in the program's own memory.
    std::vector<std::pair<HWND, std::wstring>> tips;
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return tips;
    constexpr SIZE_T kTextChars = 1024;
    // One block in the other process: the structure first, then room for 1024 characters.
    // Structure size and pointers are those of this build, so both programs must have the same
    // bitness.
    const SIZE_T size = sizeof(TTTOOLINFOW) + kTextChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    std::vector<HWND> tooltipWindows;
    WindowSearch search(processId, &tooltipWindows);
    EnumWindows(CollectToolTipWindow, reinterpret_cast<LPARAM>(&search));
    for (HWND tooltip : tooltipWindows) {
        const LRESULT count = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            TTTOOLINFOW info{};
            info.cbSize = sizeof info;
            // An address in the other process, never to be dereferenced here.
            info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TTTOOLINFOW));
            // Clears the text area for each tool, so the text of the tool before cannot show
            // through.
            std::vector<wchar_t> empty(kTextChars, L'\0');
            WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
            WriteProcessMemory(process, remote + sizeof(TTTOOLINFOW), empty.data(), kTextChars * sizeof(wchar_t), nullptr);
            if (!SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)))
                continue;
            ReadProcessMemory(process, remote, &info, sizeof info, nullptr);
            // TTM_ENUMTOOLSW has filled in the structure, whose window and id tell TTM_GETTEXTW
            // which tool is meant. The text pointer may have changed with it, so it is aimed at
            // the block again.
            info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TTTOOLINFOW));
            WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
            SendMessageW(tooltip, TTM_GETTEXTW, kTextChars, reinterpret_cast<LPARAM>(remote));
            std::vector<wchar_t> text(kTextChars, L'\0');
            ReadProcessMemory(process, remote + sizeof(TTTOOLINFOW), text.data(), kTextChars * sizeof(wchar_t), nullptr);
            text.back() = L'\0';
            // uId is a window handle for tools registered by window (TTF_IDISHWND).
            tips.emplace_back(reinterpret_cast<HWND>(info.uId), std::wstring(text.data()));
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return tips;
}

// ---- the program under test

namespace {

std::wstring ZandrelProgram()
{
    const std::wstring exe = ProgramFolder() + L"\\..\\Zandrel.exe";
    wchar_t full[MAX_PATH * 2];
    GetFullPathNameW(exe.c_str(), MAX_PATH * 2, full, nullptr);
    return full;
}

} // namespace

Zandrel::Zandrel(const std::wstring& folder)
{
    const std::wstring full = ZandrelProgram();
    // CreateProcessW may write into the command line, so it needs a modifiable buffer. The quotes
    // keep a path with blanks in one piece.
    std::wstring commandLine = L"\"" + full + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(full.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process_))
        throw std::runtime_error("cannot start " + U(full));
}

DWORD RunZandrel(const std::wstring& arguments, const std::wstring& folder, DWORD timeoutMs)
{
    const std::wstring full = ZandrelProgram();
    std::wstring commandLine = L"\"" + full + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(full.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process))
        throw std::runtime_error("cannot start " + U(full));
    // Keeps this value on a timeout: the process is ended with code 99, but the caller gets
    // STILL_ACTIVE.
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

Zandrel::~Zandrel()
{
    if (process_.hProcess) {
        if (Running()) {
            TerminateProcess(process_.hProcess, 99);
            // TerminateProcess returns before the process is gone; waiting lets it release its
            // files and working folder, which a later RemoveTree may delete.
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

bool Zandrel::Running() const
{
    // A wait of 0 ms only polls: WAIT_TIMEOUT means the process has not ended.
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD Zandrel::WaitExit(DWORD timeoutMs)
{
    if (!process_.hProcess || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::vector<HWND> Zandrel::TopLevelWindows() const
{
    std::vector<HWND> found;
    WindowSearch search(process_.dwProcessId, &found);
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return found;
}

HWND Zandrel::Form(std::wstring_view title) const
{
    for (HWND window : TopLevelWindows()) {
        // The class is compared first, so only forms are sent the text messages, which can wait on
        // a hung window.
        if (ClassOf(window) == win32::kFormClass && TextOf(window) == title)
            return window;
    }
    return nullptr;
}

HWND Zandrel::WaitVisibleForm(std::wstring_view title, DWORD timeoutMs) const
{
    HWND found = nullptr;
    WaitFor(
        [&] {
            found = Form(title);
            return found && IsWindowVisible(found);
        },
        timeoutMs);
    // Checked again because after a timeout found may hold a form that exists but is still hidden.
    return found && IsWindowVisible(found) ? found : nullptr;
}

HWND Zandrel::Box() const
{
    for (HWND window : TopLevelWindows()) {
        // "#32770" is the window class of Windows dialogs, message boxes included.
        if (ClassOf(window) == L"#32770" && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

HWND Zandrel::WaitBox(DWORD timeoutMs) const
{
    HWND box = nullptr;
    WaitFor([&] { return (box = Box()) != nullptr; }, timeoutMs);
    return box;
}

HWND ControlOf(HWND form, const ui::FormLayout& layout, std::string_view name)
{
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        // The control id comes from the position in layout.controls, so the form must have been
        // built from the same layout in the same order.
        if (layout.controls[i].name == name)
            return GetDlgItem(form, win32::ControlId(i));
    }
    return nullptr;
}

BoxContent ReadBox(HWND box)
{
    BoxContent content;
    content.title = TextOf(box);
    // A message box's prompt is its static control 0xFFFF; its icon a
    // visible icon control.
    content.text = TextOf(GetDlgItem(box, 0xFFFF));
    content.icon = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        // The static type is a number in the low bits, not a set of flags, so it is masked and
        // compared whole: SS_ICON is 3, which contains the bits of SS_CENTER (1) and SS_RIGHT (2).
        if (ClassOf(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child)
            && SendMessageW(child, STM_GETICON, 0, 0) != 0)
            content.icon = true;
    }
    content.owner = GetWindow(box, GW_OWNER);
    return content;
}

void CloseBox(HWND box)
{
    HWND ok = GetDlgItem(box, IDOK);
    if (ok)
        PostMessageW(ok, BM_CLICK, 0, 0);
    else
        PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// ---- input

bool BringToFront(HWND window)
{
    return WaitFor(
        [&] {
            // Windows may refuse a change of foreground window, so the request is repeated until
            // the window really is in front.
            if (GetForegroundWindow() == window)
                return true;
            SetForegroundWindow(window);
            return false;
        },
        3000);
}

namespace {

INPUT Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

void PressKey(WORD key, bool alt, bool ctrl, bool shift)
{
    // Modifiers go down before the key and come up after it in reverse order. Sent in one
    // SendInput call, the events cannot be interleaved with other input.
    std::vector<INPUT> inputs;
    if (ctrl)
        inputs.push_back(Key(VK_CONTROL, false));
    if (alt)
        inputs.push_back(Key(VK_MENU, false));
    if (shift)
        inputs.push_back(Key(VK_SHIFT, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    if (shift)
        inputs.push_back(Key(VK_SHIFT, true));
    if (alt)
        inputs.push_back(Key(VK_MENU, true));
    if (ctrl)
        inputs.push_back(Key(VK_CONTROL, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // SendInput only queues the events; the pause gives the program time to handle them.
    Sleep(60);
}

void TypeText(std::wstring_view text)
{
    for (wchar_t c : text) {
        INPUT input[2]{};
        for (int i = 0; i < 2; ++i) {
            input[i].type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the scan code field carries a UTF-16 unit and wVk stays 0, so
            // the text does not depend on the keyboard layout.
            input[i].ki.wScan = c;
            input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, input, sizeof(INPUT));
        Sleep(30);
    }
}

void MoveMouse(int x, int y)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the primary screen. At 1920 pixels wide, x =
    // 1919 gives 65535 and x = 960 gives 32785.
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    Sleep(60);
}

void ClickAt(int x, int y, int times)
{
    MoveMouse(x, y);
    for (int i = 0; i < times; ++i) {
        INPUT input[2]{};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
        // Short enough for two clicks to count as a double click under the usual system setting.
        Sleep(40);
    }
    Sleep(100);
}

void ClickButton(HWND button)
{
    PostMessageW(button, BM_CLICK, 0, 0);
}

} // namespace zandrel::wintest
