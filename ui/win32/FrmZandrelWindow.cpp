// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FrmZandrelWindow.h"

#include "platform/Runtime.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Win32Text.h"
#include "ui/Layout.h"
#include "platform/windows/WideText.h"

#include <commctrl.h>

namespace zandrel::win32 {

using ui::ControlKind;
using ui::ControlLayout;

namespace {

// The open list's height in lines where the classic combo box sizes it by
// its window (the visual styles' one counts CB_SETMINVISIBLE lines).
constexpr int kDropDownLines = 8;

// Must differ from kPackKeyPress, WM_APP + 1, which this same window procedure receives.
constexpr UINT kFormLoad = WM_APP + 2;

} // namespace

// Members are built in the order the class declares them, not the order written here: drives_ has
// to stay declared above directories_, which is constructed from it.
FrmZandrelWindow::FrmZandrelWindow(HINSTANCE instance, UiServices& ui, ui::FrmZandrel& handlers)
    : FormWindow(instance, ui, ui::frmZandrelLayout(), WS_MINIMIZEBOX)
    , handlers_(handlers)
    , drives_(ListDrives())
    , directories_(drives_)
{
}

FrmZandrelWindow::~FrmZandrelWindow()
{
    // WM_DESTROY arrives during this call and HandleMessage then uses directory_ and packs_, so
    // the window has to go before the members do.
    Destroy();
}

void FrmZandrelWindow::Build()
{
    drives_.Watch(this);
    directories_.Watch(this);
    Create();
    install_ = Control("cmdInstall");
    launch_ = Control("cmdLaunch");
    help_ = Control("cmdAide");
    quit_ = Control("cmdQuit");
    // The working directory opened and highlighted, as at every start.
    try {
        // A working directory that cannot be opened does not stop the start: the error is dropped
        // and the two calls below show whatever the lists hold at that point.
        directories_.SetPath(WorkingDirectory());
    } catch (const std::exception&) {
    }
    ShowCurrentDrive();
    directory_.Show();
}

void FrmZandrelWindow::Load()
{
    ::SendMessageW(Handle(), kFormLoad, 0, 0);
}

HWND FrmZandrelWindow::CreateSpecialControl(const ControlLayout& c, int id, DWORD style)
{
    switch (c.kind) {
    case ControlKind::DriveList:
        // Drawn by the window, so that its text stays centred in a field
        // taller than the font (144 dpi and more).
        drive_ = ::CreateWindowExW(0, WC_COMBOBOXW, L"",
            style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, 0, 0, 0, Handle(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
        // Without CBS_SORT the entries keep the order of drives_.Drives(), so a combo box index is
        // also an index into that list. ShowCurrentDrive, DrawDrive and OnCommand all rely on
        // this.
        for (const DriveInfo& d : drives_.Drives()) {
            const std::wstring text = Wide(d.text);
            ::SendMessageW(drive_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        return drive_;
    case ControlKind::DirectoryList:
        return directory_.Create(Handle(), id, style, Instance());
    case ControlKind::ComboBox:
        return packs_.Create(Handle(), id, style, Instance());
    default:
        return nullptr;
    }
}

void FrmZandrelWindow::PlaceControl(const ControlLayout& c, HWND handle, const RECT& box)
{
    // The layout's box gives the height of the closed field. For the drive list the window is made
    // taller: a box 24 pixels high gives 24 * (1 + 8) = 216 pixels, the field and 192 below it for
    // the open list.
    const int height = box.bottom - box.top;
    switch (c.kind) {
    case ControlKind::ComboBox:
        packs_.Place(box, kDropDownLines, Dpi());
        FitComboHeight(handle, height);
        break;
    case ControlKind::DriveList:
        // The window holds the open list below the field.
        ::SendMessageW(handle, CB_SETITEMHEIGHT, 0, LineHeight(handle, FontOf(c.font)));
        ::SetWindowPos(handle, nullptr, box.left, box.top, box.right - box.left, height * (1 + kDropDownLines),
            SWP_NOZORDER | SWP_NOACTIVATE);
        FitComboHeight(handle, height);
        break;
    case ControlKind::DirectoryList:
        directory_.Place(box, FontOf(c.font), Dpi());
        break;
    default:
        FormWindow::PlaceControl(c, handle, box);
        break;
    }
}

void FrmZandrelWindow::AddItems(PackNames names)
{
    packs_.Add(names);
}

void FrmZandrelWindow::ShowCurrentDrive()
{
    // An index of -1 clears the selection when there are no drives. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so showing the drive from here does not come back through OnCommand as a
    // user's choice.
    if (drive_)
        ::SendMessageW(drive_, CB_SETCURSEL, drives_.Drives().empty() ? static_cast<WPARAM>(-1) : drives_.CurrentIndex(), 0);
}

void FrmZandrelWindow::DrawDrive(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &r, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // For an empty combo box itemID is -1, which as an unsigned number is larger than any index:
    // only the background and the focus rectangle are then drawn.
    if (item.itemID < drives_.Drives().size()) {
        const std::wstring text = Wide(drives_.Drives()[item.itemID].text);
        HGDIOBJ old = ::SelectObject(dc, FontOf(ui::kDialogFont));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // The left margin follows the DPI: 2 pixels at 96, 3 at 144.
        RECT inner{r.left + MulDiv(2, Dpi(), 96), r.top, r.right, r.bottom};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SelectObject(dc, old);
    }
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &r);
}

LRESULT FrmZandrelWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return 0;
    // The value left in keyAscii after the handler is the message's result. The field's subclass
    // types that character in place of the original one, or nothing when it is 0.
    case kPackKeyPress: {
        auto keyAscii = static_cast<std::uint16_t>(wParam);
        handlers_.cboPack_KeyPress(keyAscii);
        return keyAscii;
    }
    // Load sends this message rather than posting it, so Form_Load has finished before
    // Program::Run goes on to show the window.
    case kFormLoad:
        handlers_.Form_Load();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_ENDSESSION:
        // wParam is zero when the session is not ending after all, and the window then stays.
        if (wParam)
            OnClose();
        return 0;
    case WM_MEASUREITEM: {
        // Asked while the lists are being created, before their handles are known.
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure.CtlType == ODT_LISTBOX) {
            measure.itemHeight = static_cast<UINT>(DirectoryListControl::ItemHeight(Handle(), FontOf(ui::kDialogFont), Dpi()));
            return TRUE;
        }
        // Windows asks this when the control is created, not when its font changes, which is why
        // PlaceControl sets the item height again.
        if (measure.CtlType == ODT_COMBOBOX) {
            measure.itemHeight = static_cast<UINT>(LineHeight(Handle(), FontOf(ui::kDialogFont)));
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.hwndItem == directory_.Handle()) {
            directory_.Draw(item, FontOf(ui::kDialogFont), Dpi());
            return TRUE;
        }
        if (item.hwndItem == drive_) {
            DrawDrive(item);
            return TRUE;
        }
        break;
    }
    case WM_DESTROY:
        // The lists stay for the handlers, shown nowhere.
        drive_ = nullptr;
        directory_.Forget();
        packs_.Forget();
        // Leaves the switch instead of returning, so that the base class handles WM_DESTROY as
        // well.
        break;
    default:
        break;
    }
    return FormWindow::HandleMessage(message, wParam, lParam);
}

void FrmZandrelWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam is null for commands that come from no control. The list handles are null too after
    // WM_DESTROY, so the tests below check control first: two nulls would otherwise compare equal.
    HWND control = reinterpret_cast<HWND>(lParam);
    const int code = HIWORD(wParam);
    if (Clicked(wParam, lParam, install_))
        handlers_.cmdInstall_Click();
    else if (Clicked(wParam, lParam, launch_))
        handlers_.cmdLaunch_Click();
    else if (Clicked(wParam, lParam, help_))
        handlers_.cmdAide_Click();
    else if (Clicked(wParam, lParam, quit_))
        handlers_.cmdQuit_Click();
    else if (control && control == packs_.Handle() && code == CBN_DROPDOWN)
        packs_.FitDropDown();
    else if (control && control == packs_.Handle() && code == CBN_SELCHANGE)
        packs_.ShowChosen();
    else if (control && control == drive_ && code == CBN_SELCHANGE) {
        const LRESULT index = ::SendMessageW(drive_, CB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < drives_.Drives().size())
            drives_.SetDrive(std::string(drives_.Drives()[static_cast<std::size_t>(index)].text));
    } else if (control && control == directory_.Handle() && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        const LRESULT position = ::SendMessageW(control, LB_GETCURSEL, 0, 0);
        if (position < 0)
            return;
        // The list box counts its rows from 0, while the directory list has its own index, so the
        // row is translated first. A single click selects that entry and a double click opens it.
        const int index = directories_.IndexOfPosition(static_cast<std::size_t>(position));
        if (code == LBN_SELCHANGE)
            directories_.SetListIndex(index);
        else
            directories_.OpenIndex(index);
    }
}

void FrmZandrelWindow::OnClose()
{
    // The window goes only once the unload handler has run to its end: had
    // the exit window failed to come, nothing would be left on the screen.
    int cancel = 0;
    // A non-zero cancel keeps the window open. An exception from the handler also skips Destroy.
    handlers_.Form_Unload(cancel);
    if (cancel == 0)
        Destroy();
}

} // namespace zandrel::win32
