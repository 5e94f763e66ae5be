// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/PackListControl.h"

#include "platform/RuntimeError.h"
#include "ui/WidestNames.h"
#include "ui/win32/Win32Text.h"

#include <commctrl.h>

#include <algorithm>

namespace zandrel::win32 {
namespace {

constexpr UINT_PTR kFieldSubclass = 1;
// How many names are measured again when the font changes.
constexpr std::size_t kWidestKept = 8;

bool KeyDown(SHORT state) { return (state & 0x8000) != 0; }

// A name as the system's text, made from the catalogue's bytes into text,
// whose room is used again from one name to the next.
void WideName(const PackNames& names, std::size_t i, std::wstring& text)
{
    const std::string_view bytes = names.Bytes(i);
    text.resize(bytes.size());
    text.resize(WriteUtf16(bytes, names.Encoding(), text.data()));
}

// A device context with the control's font, for measuring its names.
class FontDc {
public:
    explicit FontDc(HWND control)
        : control_(control)
        , dc_(::GetDC(control))
    {
        if (dc_)
            old_ = ::SelectObject(dc_, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    }
    ~FontDc()
    {
        if (!dc_)
            return;
        if (old_)
            ::SelectObject(dc_, old_);
        ::ReleaseDC(control_, dc_);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;

    int Width(const std::wstring& text) const
    {
        SIZE size{};
        return dc_ && ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size) ? size.cx : 0;
    }
    int Width(char32_t c) const
    {
        if (!dc_)
            return 0;
        if (c < 0x10000) {
            INT width = 0;
            return ::GetCharWidth32W(dc_, c, c, &width) ? width : 0;
        }
        const wchar_t pair[] = {static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<wchar_t>(0xDC00 + (c & 0x3FF)), 0};
        return Width(std::wstring(pair));
    }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

} // namespace

HWND PackListControl::Create(HWND parent, int id, DWORD style, HINSTANCE instance)
{
    window_ = ::CreateWindowExW(0, WC_COMBOBOXW, L"", style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 0, 0,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!window_)
        return nullptr;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (::GetComboBoxInfo(window_, &info))
        field_ = info.hwndItem;
    if (field_)
        ::SetWindowSubclass(field_, FieldProc, kFieldSubclass, reinterpret_cast<DWORD_PTR>(this));
    return window_;
}

std::string PackListControl::Text() const
{
    return field_ ? Utf8(WindowText(field_)) : std::string();
}

void PackListControl::Forget() noexcept
{
    window_ = field_ = nullptr;
}

void PackListControl::Add(const PackNames& names)
{
    if (!window_ || names.empty())
        return;
    // The combo box takes its names one at a time: a million take seconds,
    // under the busy pointer. Kept from redrawing meanwhile, its list does
    // not work out its scroll bar again at each name, which was most of the
    // time (a million names under Wine: 13.5 s, 3.2 s without).
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    // Room for the strings, as many UTF-16 units as the file's bytes at most.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        bytes += names.Bytes(i).size() + 1;
    ::SendMessageW(window_, CB_INITSTORAGE, names.size(), static_cast<LPARAM>(bytes * sizeof(wchar_t)));
    std::wstring wide;
    bool full = false;
    for (std::size_t i = 0; i < names.size() && !full; ++i) {
        WideName(names, i, wide);
        const LRESULT added = ::SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        full = added == CB_ERR || added == CB_ERRSPACE;
    }
    ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(window_, nullptr, TRUE);
    KeepWidest(names);
    FitDropDown();
    ::SetCursor(previous ? previous : ::LoadCursorW(nullptr, IDC_ARROW));
    if (full)
        throw RuntimeError(errOutOfMemory);
}

// Keeps the few names that may be the widest, with those of earlier
// batches, so that a new font measures only them.
void PackListControl::KeepWidest(const PackNames& names)
{
    const FontDc dc(window_);
    for (std::size_t index : ui::WidestNames(names, [&dc](char32_t c) { return dc.Width(c); }, kWidestKept))
        WideName(names, index, widest_.emplace_back());
    // The widest first, by insertion: they are a few, and equal widths keep
    // their order.
    std::vector<std::pair<int, std::wstring>> measured;
    for (std::wstring& name : widest_) {
        const int width = dc.Width(name);
        auto at = measured.end();
        while (at != measured.begin() && (at - 1)->first < width)
            --at;
        measured.emplace(at, width, std::move(name));
    }
    measured.resize(std::min(measured.size(), kWidestKept));
    widest_.clear();
    for (auto& [width, name] : measured)
        widest_.push_back(std::move(name));
}

void PackListControl::Place(const RECT& box, int lines, int dpi)
{
    dpi_ = dpi;
    const int height = box.bottom - box.top;
    ::SetWindowPos(window_, nullptr, box.left, box.top, box.right - box.left, height + height * lines, SWP_NOZORDER | SWP_NOACTIVATE);
    FitDropDown();
}

void PackListControl::FitDropDown()
{
    if (!window_)
        return;
    int text = 0;
    {
        const FontDc dc(window_);
        for (const std::wstring& name : widest_)
            text = std::max(text, dc.Width(name));
    }
    // Around the text: the line's margins, the list's border and its scroll
    // bar, at the window's DPI (the system metrics are at the system's).
    HDC screen = ::GetDC(nullptr);
    const int systemDpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    const int scrollBar = MulDiv(::GetSystemMetrics(SM_CXVSCROLL), dpi_, systemDpi > 0 ? systemDpi : 96);
    const int wanted = text + MulDiv(8, dpi_, 96) + scrollBar;

    RECT field{};
    ::GetWindowRect(window_, &field);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    int room = wanted;
    if (::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor))
        room = monitor.rcWork.right - std::max(field.left, monitor.rcWork.left);
    const int width = std::max<int>(std::min(wanted, room), field.right - field.left);
    // Some combo boxes (Wine's) take a new width only when it is no smaller
    // than the list's width set before: the list goes back to the field's
    // width first (any width under the field's does that).
    ::SendMessageW(window_, CB_SETDROPPEDWIDTH, 1, 0);
    ::SendMessageW(window_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);

}

// ---- the field

LRESULT CALLBACK PackListControl::FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(edit, FieldProc, kFieldSubclass);
        return ::DefSubclassProc(edit, message, wParam, lParam);
    }
    // Nothing thrown may cross into the system's code that called here:
    // what cannot be handled leaves the message to the field.
    try {
        LRESULT result = 0;
        if (reinterpret_cast<PackListControl*>(data)->FieldMessage(message, wParam, result))
            return result;
        if (message == WM_CHAR)
            wParam = static_cast<WPARAM>(result); // the character the handler left
    } catch (...) {
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

// Returns true when the message must go no further; for WM_CHAR, result is
// the character to pass on.
bool PackListControl::FieldMessage(UINT message, WPARAM wParam, LRESULT& result)
{
    switch (message) {
    case WM_CHAR: {
        std::uint16_t keyAscii = static_cast<std::uint16_t>(wParam);
        if (onKeyPress)
            onKeyPress(keyAscii);
        result = keyAscii;
        return keyAscii == 0;
    }
    case WM_PASTE:
        // Shift+Insert and the context menu paste without a WM_CHAR: the
        // field takes no text from the user, pasted or typed.
        return true;
    case WM_KEYDOWN:
        // Some edit controls paste on Shift+Insert without sending
        // themselves WM_PASTE.
        if (wParam == VK_INSERT && KeyDown(::GetKeyState(VK_SHIFT)) && !KeyDown(::GetKeyState(VK_CONTROL)))
            return true;
        // Some combo boxes close their open list on the Enter or Esc
        // character, which the key handler drops: the key closes it instead.
        // The highlighted entry is already the chosen one.
        if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && ::SendMessageW(window_, CB_GETDROPPEDSTATE, 0, 0)) {
            ::SendMessageW(window_, CB_SHOWDROPDOWN, FALSE, 0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace zandrel::win32
