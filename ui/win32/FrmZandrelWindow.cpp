// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FrmZandrelWindow.h"

#include "platform/Runtime.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/Program.h"
#include "ui/win32/Win32Text.h"
#include "ui/EventTable.h"
#include "ui/FrmZandrel.h"
#include "ui/Layout.h"

#include <commctrl.h>

#include <algorithm>

namespace zandrel::win32 {

using ui::ControlKind;
using ui::ControlLayout;

namespace {

// A combo box's window holds its open list too, this many lines high. The
// visual styles' combo boxes size the open list by their count of visible
// lines instead (CB_SETMINVISIBLE, 30 unless set): this height serves where
// the classic combo box does, without the visual styles.
constexpr int kDropDownLines = 8;

} // namespace

FrmZandrelWindow::FrmZandrelWindow(HINSTANCE instance, Program& program)
    : FormWindow(instance, ui::frmZandrelLayout(), WS_MINIMIZEBOX)
    , program_(program)
    , drives_(ListDrives())
    , directories_(drives_)
{
    packs_.onKeyPress = [this](std::uint16_t& keyAscii) {
        program_.Dispatch([&] { program_.frmZandrelHandlers.cboPack_KeyPress(keyAscii); });
    };
}

void FrmZandrelWindow::Build()
{
    drives_.onRedraw = [this] { ShowDrives(); };
    drives_.onChange = [this] { program_.frmZandrelHandlers.dlbDrive_Change(); };
    directories_.onRedraw = [this] { ShowDirectories(); };
    Create();
    // The working directory opened and highlighted, as at every start.
    try {
        directories_.SetPath(WorkingDirectory());
    } catch (const std::exception&) {
    }
    ShowDrives();
    ShowDirectories();
}

HWND FrmZandrelWindow::CreateSpecialControl(const ControlLayout& c, int id, DWORD style)
{
    HMENU menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    switch (c.kind) {
    case ControlKind::DriveList:
        drive_ = ::CreateWindowExW(0, WC_COMBOBOXW, L"", style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 0, 0,
            Handle(), menu, Instance(), nullptr);
        for (const DriveInfo& d : drives_.Drives()) {
            const std::wstring text = Wide(d.text);
            ::SendMessageW(drive_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        return drive_;
    case ControlKind::DirectoryList:
        directory_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
            style | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 0, 0,
            0, 0, Handle(), menu, Instance(), nullptr);
        return directory_;
    case ControlKind::ComboBox:
        return packs_.Create(Handle(), id, style, Instance());
    default:
        return nullptr;
    }
}

void FrmZandrelWindow::PlaceControl(const ControlLayout& c, HWND handle, const RECT& box)
{
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (c.kind == ControlKind::ComboBox) {
        packs_.Place(box, kDropDownLines, Dpi());
        FitComboHeight(handle, height);
        return;
    }
    if (c.kind == ControlKind::DriveList) {
        // A combo box's window also holds its drop-down list; its closed
        // height is the layout's.
        const int dropDown = height * kDropDownLines;
        ::SetWindowPos(handle, nullptr, box.left, box.top, width, height + dropDown, SWP_NOZORDER | SWP_NOACTIVATE);
        FitComboHeight(handle, height);
        return;
    }
    if (c.kind == ControlKind::DirectoryList) {
        ::SendMessageW(handle, LB_SETITEMHEIGHT, 0, DirectoryItemHeight());
    }
    FormWindow::PlaceControl(c, handle, box);
}

int FrmZandrelWindow::DirectoryItemHeight()
{
    const int icon = MulDiv(16, Dpi(), 96);
    HDC dc = ::GetDC(Handle());
    HGDIOBJ old = ::SelectObject(dc, FontOf(ui::kDialogFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(Handle(), dc);
    return std::max<int>(icon, metrics.tmHeight) + MulDiv(1, Dpi(), 96);
}

void FrmZandrelWindow::AddItems(PackNames names)
{
    packs_.Add(names);
}

void FrmZandrelWindow::ShowDrives()
{
    if (drive_)
        ::SendMessageW(drive_, CB_SETCURSEL, drives_.Drives().empty() ? static_cast<WPARAM>(-1) : drives_.CurrentIndex(), 0);
}

void FrmZandrelWindow::ShowDirectories()
{
    if (!directory_)
        return;
    const auto& entries = directories_.Entries();
    bool same = entries.size() == shownDirectories_.size();
    for (std::size_t i = 0; same && i < entries.size(); ++i)
        same = entries[i].path == shownDirectories_[i];
    if (!same) {
        ::SendMessageW(directory_, WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(directory_, LB_RESETCONTENT, 0, 0);
        shownDirectories_.clear();
        for (const DirectoryEntry& e : entries) {
            const std::wstring name = Wide(e.name);
            ::SendMessageW(directory_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            shownDirectories_.push_back(e.path);
        }
        ::SendMessageW(directory_, WM_SETREDRAW, TRUE, 0);
    }
    if (!entries.empty())
        ::SendMessageW(directory_, LB_SETCURSEL, directories_.PositionOfIndex(directories_.ListIndex()), 0);
    ::InvalidateRect(directory_, nullptr, TRUE);
}

// A folder drawn in the list's own pixels, so it stays sharp at any DPI.
namespace {

void DrawFolder(HDC dc, int x, int y, int size, bool open)
{
    auto p = [&](double px, double py) { return POINT{x + static_cast<int>(px * size / 16.0), y + static_cast<int>(py * size / 16.0)}; };
    HPEN pen = ::CreatePen(PS_SOLID, std::max(1, size / 16), RGB(128, 128, 0));
    HBRUSH back = ::CreateSolidBrush(RGB(255, 255, 128));
    HBRUSH front = ::CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, back);
    const POINT body[] = {p(1, 4), p(2, 3), p(6, 3), p(7, 4), p(14, 4), p(14, 13), p(1, 13)};
    ::Polygon(dc, body, 7);
    ::SelectObject(dc, front);
    if (open) {
        // An open folder shows a sheet inside and its front tipped forward.
        HBRUSH sheet = ::CreateSolidBrush(RGB(255, 255, 255));
        ::SelectObject(dc, sheet);
        const POINT paper[] = {p(3, 2), p(11, 2), p(11, 8), p(3, 8)};
        ::Polygon(dc, paper, 4);
        ::SelectObject(dc, front);
        ::DeleteObject(sheet);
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

void FrmZandrelWindow::DrawDirectoryItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_WINDOW));
    const auto& entries = directories_.Entries();
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries.size()) {
        if (item.itemState & ODS_FOCUS)
            ::DrawFocusRect(dc, &r);
        return;
    }
    const DirectoryEntry& e = entries[item.itemID];
    // Sizes in pixels at 96 dpi, scaled to the list's DPI.
    const int indent = MulDiv(8, Dpi(), 96);
    const int icon = MulDiv(16, Dpi(), 96);
    const int gap = MulDiv(3, Dpi(), 96);
    const int x = r.left + MulDiv(2, Dpi(), 96) + e.level * indent;
    DrawFolder(dc, x, r.top + (r.bottom - r.top - icon) / 2, icon, e.open);

    const std::wstring name = Wide(e.name);
    HGDIOBJ old = ::SelectObject(dc, FontOf(ui::kDialogFont));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &extent);
    RECT text{x + icon + gap, r.top, x + icon + gap + extent.cx + 2 * gap, r.bottom};
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (selected)
        ::FillRect(dc, &text, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT inner = text;
    inner.left += gap;
    ::DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, old);
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &text);
}

bool FrmZandrelWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_ENDSESSION:
        // The system closing the window, as Windows ends the session.
        if (wParam)
            OnClose();
        result = 0;
        return true;
    case WM_MEASUREITEM: {
        // Asked while the directory list is being created, before its
        // handle is known: it is told by its id.
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const ControlLayout* list = Layout().Find("dlbRep");
        if (measure->CtlType == ODT_LISTBOX && list && measure->CtlID == static_cast<UINT>(ControlId(static_cast<std::size_t>(list - Layout().controls.data())))) {
            measure->itemHeight = static_cast<UINT>(DirectoryItemHeight());
            result = TRUE;
            return true;
        }
        return false;
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->hwndItem == directory_) {
            DrawDirectoryItem(*draw);
            result = TRUE;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void FrmZandrelWindow::OnCommand(int, int code, HWND control)
{
    if (control && control == packs_.Handle() && code == CBN_DROPDOWN) {
        packs_.FitDropDown();
        return;
    }
    if (control && control == drive_ && code == CBN_SELCHANGE) {
        const LRESULT index = ::SendMessageW(drive_, CB_GETCURSEL, 0, 0);
        if (index < 0 || static_cast<std::size_t>(index) >= drives_.Drives().size())
            return;
        const std::string text = drives_.Drives()[static_cast<std::size_t>(index)].text;
        program_.Dispatch([&] { drives_.SetDrive(text); });
        return;
    }
    if (control && control == directory_) {
        const LRESULT position = ::SendMessageW(directory_, LB_GETCURSEL, 0, 0);
        if (position < 0)
            return;
        const int index = directories_.IndexOfPosition(static_cast<std::size_t>(position));
        if (code == LBN_SELCHANGE)
            program_.Dispatch([&] { directories_.SetListIndex(index); });
        else if (code == LBN_DBLCLK)
            program_.Dispatch([&] { directories_.OpenIndex(index); });
    }
}

void FrmZandrelWindow::OnClick(const ControlLayout& button)
{
    if (const auto handler = ui::HandlerOf(ui::kFrmZandrelEvents, button.name, ui::Event::Click))
        program_.Dispatch([&] { (program_.frmZandrelHandlers.*handler)(); });
}

void FrmZandrelWindow::OnClose()
{
    // The window goes only when the unload handler has run to its end: had
    // the exit window failed to come, nothing would be left on the screen.
    int cancel = 0;
    bool unloaded = false;
    program_.Dispatch([&] {
        program_.frmZandrelHandlers.Form_Unload(cancel);
        unloaded = true;
    });
    if (unloaded && cancel == 0 && Handle()) {
        // The window and its controls go; the lists behind them stay, but
        // nothing shows them again.
        drive_ = directory_ = nullptr;
        ::DestroyWindow(Handle());
        packs_.Forget();
    }
}

} // namespace zandrel::win32
