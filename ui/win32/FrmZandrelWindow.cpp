#include "ui/win32/Program.h"

#include "core/PackList.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/InputFile.h"
#include "platform/Runtime.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/UiServices_win32.h"
#include "ui/win32/Win32Text.h"
#include "ui/EventDispatch.h"
#include "ui/FormViews.h"
#include "ui/FrmAbout.h"
#include "ui/FrmHelp.h"
#include "ui/FrmZandrel.h"
#include "ui/Layout.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <iterator>
#include <memory>

namespace zandrel::win32 {
namespace {

using ui::ControlKind;
using ui::ControlLayout;

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kPackEditSubclass = 1;
constexpr UINT_PTR kPackComboSubclass = 2;
constexpr UINT_PTR kPackListSubclass = 3;
// How many lines an opened drop-down list shows.
constexpr int kDropDownLines = 8;

class Program;

LRESULT CALLBACK NoDataListHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        if (std::wcscmp(name, L"ComboLBox") == 0) {
            const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
            ::SetWindowLongPtrW(window, GWL_STYLE, (style | LBS_NODATA) & ~(LBS_HASSTRINGS | LBS_SORT));
            auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
            create->lpcs->style = (create->lpcs->style | LBS_NODATA) & ~(LBS_HASSTRINGS | LBS_SORT);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The main window: the drive list, the directory list, the pack list and
// the four buttons, each event forwarded to FrmZandrel.
class MainWindow final : public FormWindow, public ui::MainFormView, public PackList {
public:
    MainWindow(HINSTANCE instance, Program& program);

    void Build();

    // MainFormView
    void Show() override { ShowForm(); }
    void Hide() override { HideForm(); }
    void SetEnabled(bool enabled) override { EnableForm(enabled); }
    DriveList& dlbDrive() override { return drives_; }
    DirectoryList& dlbRep() override { return directories_; }
    PackList& cboPack() override { return *this; }
    std::string cboPackText() const override;

    // PackList
    void AddItem(std::string_view text) override;
    void AddItems(PackNames names) override;

protected:
    HWND CreateSpecialControl(const ControlLayout& control, int id, DWORD style) override;
    void PlaceControl(const ControlLayout& control, HWND handle, const RECT& box) override;
    void OnCommand(int id, int code, HWND control) override;
    void OnClose() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnClick(const ControlLayout& button) override;

private:
    static LRESULT CALLBACK PackEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);
    static LRESULT CALLBACK PackComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);
    static LRESULT CALLBACK PackListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);
    void ShowPackCount(std::size_t from);
    void ShowChosenPack(bool clearWhenNone);
    LRESULT FindPack(WPARAM after, LPARAM text, bool exact) const;
    void DrawPackItem(const DRAWITEMSTRUCT& item);
    int PackItemHeight();
    void ShowDrives();
    void ShowDirectories();
    void DrawDirectoryItem(const DRAWITEMSTRUCT& item);
    int DirectoryItemHeight();

    Program& program_;
    DriveList drives_;
    DirectoryList directories_;
    HWND drive_ = nullptr;
    HWND directory_ = nullptr;
    HWND pack_ = nullptr;
    HWND packEdit_ = nullptr;
    HWND packList_ = nullptr;
    // The pack list's entries live here, not in the control: the control is
    // an owner-drawn list that holds only their number, so a catalogue of a
    // million packs is shown at once instead of after a million insertions.
    PackNames packNames_;
    bool packCountOnly_ = false; // the list takes LB_SETCOUNT
    bool settingPackText_ = false;
    std::vector<std::string> shownDirectories_;
};

class HelpWindow final : public FormWindow, public ui::FormView {
public:
    HelpWindow(HINSTANCE instance, Program& program)
        : FormWindow(instance, ui::frmHelpLayout())
        , program_(program)
    {
    }
    void Show() override { ShowForm(); }
    void Hide() override { HideForm(); }
    void SetEnabled(bool enabled) override { EnableForm(enabled); }

protected:
    void OnClose() override;
    void OnClick(const ControlLayout& button) override;

private:
    Program& program_;
};

class AboutWindow final : public FormWindow, public ui::AboutFormView {
public:
    AboutWindow(HINSTANCE instance, Program& program)
        : FormWindow(instance, ui::frmAboutLayout())
        , program_(program)
    {
    }
    void Build();
    void Show() override { ShowForm(); }
    void Hide() override { HideForm(); }
    void SetEnabled(bool enabled) override { EnableForm(enabled); }
    void SetOkEnabled(bool enabled) override;
    void StopTimer() override;
    void SetBusyPointer(bool busy) override { FormWindow::SetBusyPointer(busy); }

protected:
    void OnClose() override;
    void OnClick(const ControlLayout& button) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    Program& program_;
};

// The program's forms, each created on first use, and the run-time services.
class Program final : public ui::Forms {
public:
    explicit Program(HINSTANCE instance)
        : instance_(instance)
        , main_(instance, *this)
    {
    }

    int Run();

    ui::MainFormView& frmZandrel() override { return main_; }
    ui::FormView& frmHelp() override
    {
        if (!help_) {
            help_ = std::make_unique<HelpWindow>(instance_, *this);
            help_->Create();
        }
        return *help_;
    }
    ui::AboutFormView& frmAbout() override
    {
        if (!about_) {
            about_ = std::make_unique<AboutWindow>(instance_, *this);
            about_->Build();
        }
        return *about_;
    }
    Runtime& runtime() override { return runtime_; }

    // Every event reaches its handler through here.
    template <typename Handler>
    void Dispatch(Handler&& handler)
    {
        ui::Dispatch(services_, std::forward<Handler>(handler));
    }

    ui::FrmZandrel frmZandrelHandlers{*this};
    ui::FrmHelp frmHelpHandlers{*this};
    ui::FrmAbout frmAboutHandlers{*this};

private:
    HINSTANCE instance_;
    Win32UiServices services_;
    InputFile file1_;
    Runtime runtime_{services_, file1_};
    MainWindow main_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<AboutWindow> about_;
};

// ---- main window

MainWindow::MainWindow(HINSTANCE instance, Program& program)
    : FormWindow(instance, ui::frmZandrelLayout(), WS_MINIMIZEBOX)
    , program_(program)
    , drives_(ListDrives())
    , directories_(drives_)
{
}

void MainWindow::Build()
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

HWND MainWindow::CreateSpecialControl(const ControlLayout& c, int id, DWORD style)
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
    case ControlKind::ComboBox: {
        // A combo box cannot ask for a no-data list; its list is given the
        // style as it is created, before it reads its style.
        HHOOK hook = ::SetWindowsHookExW(WH_CBT, NoDataListHook, nullptr, ::GetCurrentThreadId());
        pack_ = ::CreateWindowExW(0, WC_COMBOBOXW, L"",
            style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_OWNERDRAWFIXED, 0, 0, 0, 0, Handle(), menu,
            Instance(), nullptr);
        if (hook)
            ::UnhookWindowsHookEx(hook);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (pack_ && ::GetComboBoxInfo(pack_, &info)) {
            packEdit_ = info.hwndItem;
            packList_ = info.hwndList;
        }
        const auto self = reinterpret_cast<DWORD_PTR>(this);
        if (packEdit_)
            ::SetWindowSubclass(packEdit_, PackEditProc, kPackEditSubclass, self);
        if (packList_)
            ::SetWindowSubclass(packList_, PackListProc, kPackListSubclass, self);
        if (pack_)
            ::SetWindowSubclass(pack_, PackComboProc, kPackComboSubclass, self);
        return pack_;
    }
    default:
        return nullptr;
    }
}

void MainWindow::PlaceControl(const ControlLayout& c, HWND handle, const RECT& box)
{
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (c.kind == ControlKind::DriveList || c.kind == ControlKind::ComboBox) {
        // A combo box's window also holds its drop-down list; its closed
        // height is the layout's.
        const int dropDown = height * kDropDownLines;
        ::SetWindowPos(handle, nullptr, box.left, box.top, width, height + dropDown, SWP_NOZORDER | SWP_NOACTIVATE);
        if (handle == pack_)
            ::SendMessageW(handle, CB_SETITEMHEIGHT, 0, PackItemHeight());
        FitComboHeight(handle, height);
        return;
    }
    if (c.kind == ControlKind::DirectoryList) {
        ::SendMessageW(handle, LB_SETITEMHEIGHT, 0, DirectoryItemHeight());
    }
    FormWindow::PlaceControl(c, handle, box);
}

int MainWindow::DirectoryItemHeight()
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

std::string MainWindow::cboPackText() const
{
    return pack_ ? Utf8(WindowText(pack_)) : std::string();
}

void MainWindow::AddItem(std::string_view text)
{
    if (!pack_)
        return;
    packNames_.Append(text);
    ShowPackCount(packNames_.size() - 1);
}

void MainWindow::AddItems(PackNames names)
{
    if (!pack_ || names.empty())
        return;
    const std::size_t from = packNames_.size();
    packNames_.Append(std::move(names));
    ShowPackCount(from);
}

// Tells the list how many entries it has from `from` on: its count alone
// when it is a no-data list, else one insertion per entry (each entry's data
// is its index).
void MainWindow::ShowPackCount(std::size_t from)
{
    if (!packCountOnly_ && from == 0 && packList_)
        packCountOnly_ = ::SendMessageW(packList_, LB_SETCOUNT, packNames_.size(), 0) != LB_ERR;
    else if (packCountOnly_)
        ::SendMessageW(packList_, LB_SETCOUNT, packNames_.size(), 0);
    if (packCountOnly_)
        return;
    ::SendMessageW(pack_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(pack_, CB_INITSTORAGE, packNames_.size() - from, 0);
    for (std::size_t i = from; i < packNames_.size(); ++i)
        ::SendMessageW(pack_, CB_ADDSTRING, 0, static_cast<LPARAM>(i));
    ::SendMessageW(pack_, WM_SETREDRAW, TRUE, 0);
}

// The selection field shows the chosen entry's name: the list holds no
// text the combo box could copy there itself.
void MainWindow::ShowChosenPack(bool clearWhenNone)
{
    if (!pack_ || !packEdit_)
        return;
    const LRESULT index = ::SendMessageW(pack_, CB_GETCURSEL, 0, 0);
    if (index < 0 && !clearWhenNone)
        return;
    const std::wstring text =
        index >= 0 && static_cast<std::size_t>(index) < packNames_.size() ? Wide(packNames_[static_cast<std::size_t>(index)]) : L"";
    settingPackText_ = true;
    ::SetWindowTextW(packEdit_, text.c_str());
    settingPackText_ = false;
}

namespace {

// ASCII letters compare without case; names are compared in UTF-8.
bool SameStart(std::string_view name, std::string_view start, bool exact)
{
    if (name.size() < start.size() || (exact && name.size() != start.size()))
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(name[i]), b = static_cast<unsigned char>(start[i]);
        if (a != b && !(a < 128 && b < 128 && std::tolower(a) == std::tolower(b)))
            return false;
    }
    return true;
}

} // namespace

// The list's search (LB_FINDSTRING, LB_FINDSTRINGEXACT), which the combo box
// uses to highlight the entry its field shows; the chosen entry comes first,
// so that of two packs with the same name the chosen one stays chosen.
LRESULT MainWindow::FindPack(WPARAM after, LPARAM text, bool exact) const
{
    if (!text || packNames_.empty())
        return LB_ERR;
    const std::string wanted = Utf8(reinterpret_cast<const wchar_t*>(text));
    const std::size_t n = packNames_.size();
    const LRESULT chosen = ::SendMessageW(packList_, LB_GETCURSEL, 0, 0);
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < n && SameStart(packNames_[static_cast<std::size_t>(chosen)], wanted, exact))
        return chosen;
    const std::size_t first = static_cast<int>(after) < 0 || after >= n ? 0 : after + 1;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (first + k) % n;
        if (SameStart(packNames_[i], wanted, exact))
            return static_cast<LRESULT>(i);
    }
    return LB_ERR;
}

int MainWindow::PackItemHeight()
{
    const ControlLayout* c = Layout().Find("cboPack");
    HDC dc = ::GetDC(Handle());
    HGDIOBJ old = ::SelectObject(dc, FontOf(c ? c->font : ui::kDialogFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(Handle(), dc);
    return metrics.tmHeight + MulDiv(2, Dpi(), 96);
}

void MainWindow::DrawPackItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &r, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1) && item.itemID < packNames_.size()) {
        const std::wstring name = Wide(packNames_[item.itemID]);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(pack_, WM_GETFONT, 0, 0)));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = r;
        text.left += MulDiv(2, Dpi(), 96);
        ::DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SelectObject(dc, old);
    }
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &r);
}

void MainWindow::ShowDrives()
{
    if (drive_)
        ::SendMessageW(drive_, CB_SETCURSEL, drives_.Drives().empty() ? static_cast<WPARAM>(-1) : drives_.CurrentIndex(), 0);
}

void MainWindow::ShowDirectories()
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

void MainWindow::DrawDirectoryItem(const DRAWITEMSTRUCT& item)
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

bool MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_ENDSESSION:
        // The system closing the window, as Windows ends the session.
        if (wParam)
            OnClose();
        result = 0;
        return true;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType == ODT_LISTBOX) {
            measure->itemHeight = static_cast<UINT>(DirectoryItemHeight());
            result = TRUE;
            return true;
        }
        if (measure->CtlType == ODT_COMBOBOX) {
            measure->itemHeight = static_cast<UINT>(PackItemHeight());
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
        if (draw->CtlType == ODT_COMBOBOX && pack_ && draw->hwndItem == pack_) {
            DrawPackItem(*draw);
            result = TRUE;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void MainWindow::OnCommand(int, int code, HWND control)
{
    if (control && control == drive_ && code == CBN_SELCHANGE) {
        const LRESULT index = ::SendMessageW(drive_, CB_GETCURSEL, 0, 0);
        if (index < 0 || static_cast<std::size_t>(index) >= drives_.Drives().size())
            return;
        const std::string text = drives_.Drives()[static_cast<std::size_t>(index)].text;
        program_.Dispatch([&] { drives_.SetDrive(text); });
        return;
    }
    if (control && control == pack_ && code == CBN_SELCHANGE) {
        ShowChosenPack(false);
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

LRESULT CALLBACK MainWindow::PackEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_CHAR) {
        auto* self = reinterpret_cast<MainWindow*>(data);
        std::uint16_t keyAscii = static_cast<std::uint16_t>(wParam);
        self->program_.Dispatch([&] { self->program_.frmZandrelHandlers.cboPack_KeyPress(keyAscii); });
        if (keyAscii == 0)
            return 0;
        wParam = keyAscii;
    } else if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)
        && ::SendMessageW(::GetParent(edit), CB_GETDROPPEDSTATE, 0, 0)) {
        // Some combo boxes close their open list on the Enter or Esc
        // character, which KeyPress drops: the key closes it instead. The
        // highlighted entry is already the chosen one.
        ::SendMessageW(::GetParent(edit), CB_SHOWDROPDOWN, FALSE, 0);
        return 0;
    } else if (message == WM_PASTE) {
        // Shift+Insert and the context menu paste without a WM_CHAR: the
        // field takes no text from the user, pasted or typed.
        return 0;
    } else if (message == WM_KEYDOWN && wParam == VK_INSERT && (::GetKeyState(VK_SHIFT) & 0x8000)
        && !(::GetKeyState(VK_CONTROL) & 0x8000)) {
        // Some edit controls paste on Shift+Insert without sending
        // themselves WM_PASTE.
        return 0;
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(edit, PackEditProc, kPackEditSubclass);
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::PackComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<MainWindow*>(data);
    switch (message) {
    case CB_SETCURSEL: {
        const LRESULT result = ::DefSubclassProc(combo, message, wParam, lParam);
        self->ShowChosenPack(true);
        return result;
    }
    case WM_COMMAND:
        // The field's own change notices while it is given the chosen name:
        // the combo box would search its list for the text and lose which of
        // two same-named packs was chosen.
        if (self->settingPackText_ && reinterpret_cast<HWND>(lParam) == self->packEdit_
            && (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_UPDATE))
            return 0;
        break;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(combo, PackComboProc, kPackComboSubclass);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(combo, message, wParam, lParam);
}

// The list answers for the texts it does not hold. Only this process asks
// for them (the combo box sizes its buffer with LB_GETTEXTLEN first); from
// outside, an owner-drawn list's text is its entry's data.
LRESULT CALLBACK MainWindow::PackListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<MainWindow*>(data);
    const auto& names = self->packNames_;
    switch (message) {
    case LB_GETTEXTLEN:
        if (wParam >= names.size())
            return LB_ERR;
        return static_cast<LRESULT>(Wide(names[wParam]).size());
    case LB_GETTEXT: {
        if (wParam >= names.size() || !lParam)
            return LB_ERR;
        const std::wstring text = Wide(names[wParam]);
        std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<wchar_t*>(lParam));
        return static_cast<LRESULT>(text.size());
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return self->FindPack(wParam, lParam, message == LB_FINDSTRINGEXACT);
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(list, PackListProc, kPackListSubclass);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}

void MainWindow::OnClick(const ControlLayout& button)
{
    ui::FrmZandrel& frm = program_.frmZandrelHandlers;
    if (button.name == "cmdInstall")
        program_.Dispatch([&] { frm.cmdInstall_Click(); });
    else if (button.name == "cmdLaunch")
        program_.Dispatch([&] { frm.cmdLaunch_Click(); });
    else if (button.name == "cmdAide")
        program_.Dispatch([&] { frm.cmdAide_Click(); });
    else if (button.name == "cmdQuit")
        program_.Dispatch([&] { frm.cmdQuit_Click(); });
}

void MainWindow::OnClose()
{
    int cancel = 0;
    program_.Dispatch([&] { program_.frmZandrelHandlers.Form_Unload(cancel); });
    if (cancel == 0 && Handle()) {
        // The window and its controls go; the lists behind them stay, but
        // nothing shows them again.
        drive_ = directory_ = pack_ = packEdit_ = packList_ = nullptr;
        ::DestroyWindow(Handle());
    }
}

// ---- help window

void HelpWindow::OnClose()
{
    // Closing it from the title bar must never leave the main window locked.
    program_.Dispatch([&] { program_.frmHelpHandlers.cmdOK_Click(); });
}

void HelpWindow::OnClick(const ControlLayout& button)
{
    if (button.name == "cmdOK")
        program_.Dispatch([&] { program_.frmHelpHandlers.cmdOK_Click(); });
}

// ---- exit window

void AboutWindow::Build()
{
    Create();
    // The timer runs from the window's creation.
    if (const ControlLayout* timer = Layout().Find("Timer1"))
        ::SetTimer(Handle(), kTimer1, static_cast<UINT>(timer->interval), nullptr);
}

void AboutWindow::SetOkEnabled(bool enabled)
{
    if (HWND ok = Control("cmdOK"))
        ::EnableWindow(ok, enabled ? TRUE : FALSE);
}

void AboutWindow::StopTimer()
{
    if (Handle())
        ::KillTimer(Handle(), kTimer1);
}

void AboutWindow::OnClose()
{
    // The program never runs on without a visible window.
    program_.Dispatch([&] { program_.frmAboutHandlers.cmdOK_Click(); });
}

void AboutWindow::OnClick(const ControlLayout& button)
{
    if (button.name == "cmdOK")
        program_.Dispatch([&] { program_.frmAboutHandlers.cmdOK_Click(); });
}

bool AboutWindow::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (message == WM_TIMER && wParam == kTimer1) {
        program_.Dispatch([&] { program_.frmAboutHandlers.Timer1_Timer(); });
        result = 0;
        return true;
    }
    return false;
}

// ---- the program

int Program::Run()
{
    main_.Build();
    if (!main_.Handle())
        return 1;
    Dispatch([&] { frmZandrelHandlers.Form_Load(); });
    main_.Show();

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (FormWindow::PreTranslate(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int RunProgram(HINSTANCE instance)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    Program program(instance);
    return program.Run();
}

} // namespace zandrel::win32
