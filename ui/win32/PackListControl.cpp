// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/PackListControl.h"

#include "platform/RuntimeError.h"
#include "ui/WidestNames.h"
#include "ui/win32/Win32Text.h"
#include "ui/win32/ToolTips.h"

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
    parent_ = parent;
    window_ = ::CreateWindowExW(0, WC_COMBOBOXW, L"", style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 0, 0,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!window_)
        return nullptr;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (::GetComboBoxInfo(window_, &info))
        field_ = info.hwndItem;
    if (field_)
        ::SetWindowSubclass(field_, FieldProc, kFieldSubclass, 0);
    return window_;
}

std::string PackListControl::Text() const
{
    return field_ ? Utf8(WindowText(field_)) : std::string();
}

void PackListControl::ShowChosen()
{
    if (!window_ || !field_)
        return;
    const LRESULT index = ::SendMessageW(window_, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    const LRESULT length = ::SendMessageW(window_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    std::wstring name(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    const LRESULT got = ::SendMessageW(window_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
    // The combo box puts the name in the field after this notification
    // (after a click in the list): the caret goes to its start afterwards.
    ::PostMessageW(field_, EM_SETSEL, 0, 0);
    ::PostMessageW(field_, EM_SCROLLCARET, 0, 0);

    tip_ = std::move(name);
    TTTOOLINFOW info = ToolOver(parent_, field_, tip_.data());
    if (!tooltip_) {
        tooltip_ = CreateToolTips(parent_, nullptr);
        if (!tooltip_)
            return;
        // A long name wraps, within about half a screen.
        ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2);
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    } else {
        ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

PackListControl::~PackListControl()
{
    if (field_ && ::IsWindow(field_))
        ::RemoveWindowSubclass(field_, FieldProc, kFieldSubclass);
}

void PackListControl::Forget() noexcept
{
    // The tooltip, owned by the window, went with it.
    window_ = field_ = tooltip_ = nullptr;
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

// The subclass holds no pointer: it asks the combo box and its window.
LRESULT CALLBACK PackListControl::FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    HWND combo = ::GetParent(edit);
    switch (message) {
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(edit, FieldProc, kFieldSubclass);
        break;
    case WM_CHAR:
        // The key press handler, through the window's procedure and its trap.
        wParam = static_cast<WPARAM>(::SendMessageW(::GetParent(combo), kPackKeyPress, wParam, 0));
        if (wParam == 0)
            return 0;
        break;
    case WM_PASTE:
        // Shift+Insert and the context menu paste without a WM_CHAR.
        return 0;
    case WM_KEYDOWN:
        // Some edit controls paste on Shift+Insert without sending WM_PASTE.
        if (wParam == VK_INSERT && KeyDown(::GetKeyState(VK_SHIFT)) && !KeyDown(::GetKeyState(VK_CONTROL)))
            return 0;
        // The edit field closes an open list on the Enter or Esc character,
        // which the key press handler drops: the combo box takes the key.
        if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
            // Enter chooses the name the pointer highlights, as on Windows;
            // Wine's combo box leaves the field as it was.
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (wParam == VK_RETURN && ::GetComboBoxInfo(combo, &info) && info.hwndList) {
                const LRESULT highlighted = ::SendMessageW(info.hwndList, LB_GETCURSEL, 0, 0);
                if (highlighted >= 0)
                    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(highlighted), 0);
            }
            return ::SendMessageW(combo, WM_KEYDOWN, wParam, lParam);
        }
        break;
    default:
        break;
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace zandrel::win32
