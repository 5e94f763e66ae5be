// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/DirectoryListControl.h"

#include "ui/win32/Fonts.h"
#include "ui/win32/Win32Text.h"
#include "platform/windows/WideText.h"

#include <commctrl.h>

#include <algorithm>

namespace zandrel::win32 {
namespace {

// Drawn in the list's own pixels, so it stays sharp at any DPI.
void DrawFolder(HDC dc, int x, int y, int size, bool open)
{
    // Shapes are given on a 16 by 16 grid and scaled to size, fractions cut off: at size 24, grid
    // 7 becomes 10.5 and then 10.
    auto p = [&](double px, double py) { return POINT{x + static_cast<int>(px * size / 16.0), y + static_cast<int>(py * size / 16.0)}; };
    HPEN pen = ::CreatePen(PS_SOLID, std::max(1, size / 16), RGB(128, 128, 0));
    HBRUSH back = ::CreateSolidBrush(RGB(255, 255, 128));
    HBRUSH front = ::CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, back);
    // The back of the folder with its tab. It is drawn first because the sheet and the flap cover
    // parts of it.
    const POINT body[] = {p(1, 4), p(2, 3), p(6, 3), p(7, 4), p(14, 4), p(14, 13), p(1, 13)};
    ::Polygon(dc, body, 7);
    ::SelectObject(dc, front);
    if (open) {
        // A brush must not be deleted while it is selected, so the front brush goes back into the
        // DC before the sheet's is deleted.
        HBRUSH sheet = ::CreateSolidBrush(RGB(255, 255, 255));
        ::SelectObject(dc, sheet);
        const POINT paper[] = {p(3, 2), p(11, 2), p(11, 8), p(3, 8)};
        ::Polygon(dc, paper, 4);
        ::SelectObject(dc, front);
        ::DeleteObject(sheet);
        // The open flap starts at grid 7 and the sheet ends at 8, so the flap hides the sheet's
        // lower edge.
        const POINT flap[] = {p(4, 7), p(16, 7), p(13, 13), p(1, 13)};
        ::Polygon(dc, flap, 4);
    } else {
        const POINT flap[] = {p(1, 6), p(14, 6), p(14, 13), p(1, 13)};
        ::Polygon(dc, flap, 4);
    }
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(back);
    ::DeleteObject(front);
}

} // namespace

// Created with no size; Place gives it one. As an owner-drawn list it has its parent receive
// WM_DRAWITEM, and the parent has to pass that on to Draw.
HWND DirectoryListControl::Create(HWND parent, int id, DWORD style, HINSTANCE instance)
{
    window_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
        style | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    return window_;
}

int DirectoryListControl::ItemHeight(HWND window, HFONT font, int dpi)
{
    // At 144 dpi the icon takes 24 pixels and the spare pixel rounds to 2, so a line is at least
    // 26 high.
    return std::max<int>(MulDiv(16, dpi, 96), LineHeight(window, font)) + MulDiv(1, dpi, 96);
}

void DirectoryListControl::Place(const RECT& box, HFONT font, int dpi)
{
    ::SendMessageW(window_, LB_SETITEMHEIGHT, 0, ItemHeight(window_, font, dpi));
    ::SetWindowPos(window_, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Does nothing before Create or after Forget.
void DirectoryListControl::Show()
{
    if (!window_)
        return;
    const auto& entries = list_.Entries();
    // Compares paths only, in order and in number. A folder's level and open state are read afresh
    // by Draw, so a change in those needs the repaint below but no refill.
    const bool same = std::equal(entries.begin(), entries.end(), shown_.begin(), shown_.end(),
        [](const DirectoryEntry& e, const std::string& path) { return e.path == path; });
    // Redrawing is off during the refill, so the list does not flicker line by line. shown_ is
    // rebuilt in step with the lines and describes them at the next call.
    if (!same) {
        ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(window_, LB_RESETCONTENT, 0, 0);
        shown_.clear();
        for (const DirectoryEntry& e : entries) {
            const std::wstring name = Wide(e.name);
            ::SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            shown_.push_back(e.path);
        }
        ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    }
    // Done even when the lines are unchanged, because the highlighted entry can move without any
    // path changing.
    if (!entries.empty())
        ::SendMessageW(window_, LB_SETCURSEL, list_.PositionOfIndex(list_.ListIndex()), 0);
    ::InvalidateRect(window_, nullptr, TRUE);
}

void DirectoryListControl::Draw(const DRAWITEMSTRUCT& item, HFONT font, int dpi) const
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_WINDOW));
    const auto& entries = list_.Entries();
    // Windows sends item -1 for an empty list that has the focus. An index past the entries can
    // come up when list_ has shrunk and Show has not yet refilled the lines. Either way there is
    // no entry to read, only a focus mark to draw.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries.size()) {
        if (item.itemState & ODS_FOCUS)
            ::DrawFocusRect(dc, &r);
        return;
    }
    const DirectoryEntry& e = entries[item.itemID];
    const int indent = MulDiv(8, dpi, 96);
    const int icon = MulDiv(16, dpi, 96);
    const int gap = MulDiv(3, dpi, 96);
    // At 96 dpi a folder at level 2 has its icon 2 + 2 x 8 = 18 pixels in, and its text box at 18
    // + 16 + 3 = 37.
    const int x = r.left + MulDiv(2, dpi, 96) + e.level * indent;
    DrawFolder(dc, x, r.top + (r.bottom - r.top - icon) / 2, icon, e.open);

    const std::wstring name = Wide(e.name);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &extent);
    // The highlight hugs the name rather than filling the line: at 96 dpi a name 50 pixels wide
    // gets a box of 56, a gap of 3 on each side.
    RECT text{x + icon + gap, r.top, x + icon + gap + extent.cx + 2 * gap, r.bottom};
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (selected)
        ::FillRect(dc, &text, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The text starts one gap inside the highlight. DT_NOPREFIX keeps an "&" in a folder's name
    // from turning into an underline.
    RECT inner = text;
    inner.left += gap;
    ::DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, old);
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &text);
}

} // namespace zandrel::win32
