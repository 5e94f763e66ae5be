// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/PackListControl.h"

#include "ui/win32/Win32Text.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace zandrel::win32 {
namespace {

constexpr UINT_PTR kFieldSubclass = 1;
constexpr UINT_PTR kListSubclass = 2;

// The visual style's combo box parts (vssym32.h).
constexpr int kDropDownButtonPart = 1; // CP_DROPDOWNBUTTON
constexpr int kButtonNormal = 1, kButtonPressed = 3, kButtonDisabled = 4;

// The visual style is asked for through uxtheme.dll, loaded from the system
// folder when first needed, so that the program imports nothing from it.
struct Theme {
    using OpenFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using CloseFn = HRESULT(WINAPI*)(HANDLE);
    using DrawFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
    OpenFn open = nullptr;
    CloseFn close = nullptr;
    DrawFn draw = nullptr;

    static const Theme& Functions()
    {
        static const Theme theme = [] {
            Theme t;
            wchar_t folder[MAX_PATH];
            const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
            if (length == 0 || length >= MAX_PATH)
                return t;
            const std::wstring path = std::wstring(folder, length) + L"\\uxtheme.dll";
            HMODULE module = ::LoadLibraryW(path.c_str());
            if (!module)
                return t;
            auto find = [module](const char* name) { return reinterpret_cast<void*>(::GetProcAddress(module, name)); };
            t.open = reinterpret_cast<OpenFn>(find("OpenThemeData"));
            t.close = reinterpret_cast<CloseFn>(find("CloseThemeData"));
            t.draw = reinterpret_cast<DrawFn>(find("DrawThemeBackground"));
            if (!t.open || !t.close || !t.draw)
                t = Theme();
            return t;
        }();
        return theme;
    }
};

bool RegisterDropDownClass(HINSTANCE instance, WNDPROC procedure)
{
    static ATOM atom = 0;
    if (atom)
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = PackListControl::kDropDownClass;
    atom = ::RegisterClassExW(&wc);
    return atom != 0;
}

bool KeyDown(SHORT state) { return (state & 0x8000) != 0; }

} // namespace

PackListControl::~PackListControl()
{
    // The control's windows go with it: their procedures point here.
    if (list_)
        ::DestroyWindow(list_);
    if (window_)
        ::DestroyWindow(window_);
}

HWND PackListControl::Create(HWND parent, int id, DWORD style, HINSTANCE instance)
{
    instance_ = instance;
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
        ::SetWindowSubclass(field_, FieldProc, kFieldSubclass, reinterpret_cast<DWORD_PTR>(this));
    return window_;
}

std::string PackListControl::Text() const
{
    return field_ ? Utf8(WindowText(field_)) : std::string();
}

void PackListControl::Forget() noexcept
{
    // The list is owned by the window, which destroys it with itself.
    window_ = field_ = list_ = nullptr;
    dropped_ = false;
}

// ---- entries

void PackListControl::Add(PackNames names)
{
    if (!window_ || names.empty())
        return;
    const std::size_t held = standard_ ? static_cast<std::size_t>(std::max<LRESULT>(::SendMessageW(window_, CB_GETCOUNT, 0, 0), 0)) : 0;
    if (standard_ && held + names.size() <= kStandardLimit) {
        names_.Append(std::move(names));
        AddToComboBox(0);
        return;
    }
    names_.Append(std::move(names));
    if (standard_)
        BecomeDropDown();
    else if (list_)
        ::SendMessageW(list_, LB_SETCOUNT, names_.size(), 0);
}

// Windows' own combo box takes its strings here, names_ from `from` on; the
// names it holds are then its own copies, and names_ is emptied.
void PackListControl::AddToComboBox(std::size_t from)
{
    const std::size_t count = names_.size();
    ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(window_, CB_INITSTORAGE, count - from, static_cast<LPARAM>((names_.Text().size() + count) * sizeof(wchar_t)));
    for (std::size_t i = from; i < count; ++i) {
        if (::SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((wide_ = Wide(names_[i])).c_str())) < 0)
            break;
    }
    ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(window_, nullptr, TRUE);
    names_ = PackNames();
}

// Replaces the combo box by the drop-down, at its place in the tab order,
// with its font; the entries the combo box held come first.
void PackListControl::BecomeDropDown()
{
    HWND combo = window_;
    const long held = static_cast<long>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    if (held > 0) {
        PackNames all;
        std::wstring text;
        for (long i = 0; i < held; ++i) {
            const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
            text.assign(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
            all.Append(Utf8(text));
        }
        all.Append(std::move(names_));
        names_ = std::move(all);
    }
    // Where the drop-down cannot be made, the combo box takes every name,
    // however long that takes.
    const std::size_t keep = static_cast<std::size_t>(std::max(held, 0L));
    if (!RegisterDropDownClass(instance_, DropDownProc)) {
        AddToComboBox(keep);
        return;
    }
    const int id = ::GetDlgCtrlID(combo);
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(combo, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS);
    font_ = reinterpret_cast<HFONT>(::SendMessageW(combo, WM_GETFONT, 0, 0));
    const RECT box = box_;

    HWND frame = ::CreateWindowExW(WS_EX_CLIENTEDGE, kDropDownClass, L"", WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | style, 0, 0, 0,
        0, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, this);
    if (!frame) {
        AddToComboBox(keep);
        return;
    }
    HWND field = ::CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0, frame, nullptr,
        instance_, nullptr);
    HWND list = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOXW, L"",
        WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, 0, 0, 0,
        parent_, nullptr, instance_, nullptr);
    if (!field || !list) {
        if (list)
            ::DestroyWindow(list);
        ::DestroyWindow(frame);
        AddToComboBox(keep);
        return;
    }

    // The drop-down takes the combo box's id and place; the combo box goes.
    ::RemoveWindowSubclass(field_, FieldProc, kFieldSubclass);
    ::SetWindowPos(frame, combo, box.left, box.top, box.right - box.left, box.bottom - box.top, SWP_NOACTIVATE);
    const bool hadFocus = ::GetFocus() == field_ || ::GetFocus() == combo;
    ::DestroyWindow(combo);
    window_ = frame;
    field_ = field;
    list_ = list;
    standard_ = false;
    ::SetWindowSubclass(field_, FieldProc, kFieldSubclass, reinterpret_cast<DWORD_PTR>(this));
    ::SetWindowSubclass(list_, ListProc, kListSubclass, reinterpret_cast<DWORD_PTR>(this));
    if (font_) {
        ::SendMessageW(field_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, line_);
    ::SendMessageW(list_, LB_SETCOUNT, names_.size(), 0);
    Place(box, line_, dpi_);
    if (hadFocus)
        ::SetFocus(field_);
}

// ---- place and look

void PackListControl::Place(const RECT& box, int line, int dpi)
{
    box_ = box;
    line_ = line;
    dpi_ = dpi;
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (standard_) {
        // The window also holds the drop-down list.
        ::SetWindowPos(window_, nullptr, box.left, box.top, width, height + height * dropDownLines_, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    Close(false);
    ::SetWindowPos(window_, nullptr, box.left, box.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (list_)
        ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, line_);
    RECT client;
    ::GetClientRect(window_, &client);
    const RECT button = ButtonRect();
    // The field's text sits in the middle of the frame, as the combo box's.
    int fieldHeight = line_;
    if (HDC dc = ::GetDC(field_)) {
        HGDIOBJ old = font_ ? ::SelectObject(dc, font_) : nullptr;
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        if (old)
            ::SelectObject(dc, old);
        ::ReleaseDC(field_, dc);
        fieldHeight = std::min<int>(metrics.tmHeight, client.bottom);
    }
    const int inset = MulDiv(1, dpi_, 96);
    ::SetWindowPos(field_, nullptr, inset, (client.bottom - fieldHeight) / 2, std::max<int>(button.left - 2 * inset, 1), fieldHeight,
        SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(window_, nullptr, TRUE);
}

RECT PackListControl::ButtonRect() const
{
    RECT client{};
    ::GetClientRect(window_, &client);
    HDC screen = ::GetDC(nullptr);
    const int systemDpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    const int width = MulDiv(::GetSystemMetrics(SM_CXVSCROLL), dpi_, systemDpi > 0 ? systemDpi : 96);
    return RECT{std::max<LONG>(client.right - width, 0), 0, client.right, client.bottom};
}

void PackListControl::PaintDropDown(HDC dc)
{
    RECT client;
    ::GetClientRect(window_, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    RECT button = ButtonRect();
    const bool enabled = ::IsWindowEnabled(window_) != 0;
    const Theme& theme = Theme::Functions();
    HANDLE data = theme.open ? theme.open(window_, L"COMBOBOX") : nullptr;
    if (data) {
        // Pressed while the mouse holds it, as the combo box's.
        const int state = !enabled ? kButtonDisabled : buttonDown_ ? kButtonPressed : kButtonNormal;
        theme.draw(data, dc, kDropDownButtonPart, state, &button, nullptr);
        theme.close(data);
    } else {
        // Themes off, or a system without them: the classic button is
        // pushed only while the mouse holds it down.
        ::DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (buttonDown_ ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    }
}

void PackListControl::DrawLine(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &r, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1) && item.itemID < names_.size()) {
        wide_ = Wide(names_[item.itemID]);
        HGDIOBJ old = font_ ? ::SelectObject(dc, font_) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = r;
        text.left += MulDiv(2, dpi_, 96);
        ::DrawTextW(dc, wide_.c_str(), static_cast<int>(wide_.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (old)
            ::SelectObject(dc, old);
    }
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &r);
}

bool PackListControl::OnOwnerMessage(UINT message, LPARAM lParam, LRESULT& result)
{
    if (!list_)
        return false;
    if (message == WM_DRAWITEM) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->hwndItem != list_)
            return false;
        DrawLine(*draw);
        result = TRUE;
        return true;
    }
    return false;
}

// ---- choosing

void PackListControl::Choose(long index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= names_.size())
        return;
    chosen_ = index;
    ::SetWindowTextW(field_, Wide(names_[static_cast<std::size_t>(index)]).c_str());
    if (::GetFocus() == field_)
        ::SendMessageW(field_, EM_SETSEL, 0, -1);
}

long PackListControl::Highlighted() const
{
    const LRESULT index = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<long>(index);
}

void PackListControl::Highlight(long index)
{
    if (index >= 0 && index != Highlighted())
        ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

long PackListControl::PageLines() const
{
    if (!dropped_)
        return dropDownLines_;
    RECT client;
    ::GetClientRect(list_, &client);
    return std::max<long>(1, client.bottom / std::max(line_, 1));
}

// Where a navigation key leads from an entry (-1: none yet).
long PackListControl::StepFrom(long from, WPARAM key, long page) const
{
    const long last = static_cast<long>(names_.size()) - 1;
    if (last < 0)
        return -1;
    long to = from;
    switch (key) {
    case VK_DOWN: to = from < 0 ? 0 : from + 1; break;
    case VK_UP: to = from < 0 ? 0 : from - 1; break;
    case VK_NEXT: to = from < 0 ? 0 : from + page - 1; break;
    case VK_PRIOR: to = from < 0 ? 0 : from - (page - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    default: break;
    }
    return std::clamp(to, 0L, last);
}

void PackListControl::Open()
{
    if (dropped_ || !list_ || !::IsWindowEnabled(window_))
        return;
    RECT frame;
    ::GetWindowRect(window_, &frame);
    const long count = static_cast<long>(names_.size());
    const int lines = static_cast<int>(std::clamp<long>(count, 1, dropDownLines_));
    const int border = ::GetSystemMetrics(SM_CYBORDER);
    const int height = lines * line_ + 2 * border;
    const int width = frame.right - frame.left;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    // Below the field, or above it where the screen ends first.
    int top = frame.bottom;
    if (top + height > monitor.rcWork.bottom && frame.top - height >= monitor.rcWork.top)
        top = frame.top - height;
    ::SendMessageW(list_, LB_SETCURSEL, chosen_ >= 0 ? static_cast<WPARAM>(chosen_) : static_cast<WPARAM>(-1), 0);
    if (chosen_ < 0)
        ::SendMessageW(list_, LB_SETTOPINDEX, 0, 0);
    ::SetWindowPos(list_, HWND_TOPMOST, frame.left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    dropped_ = true;
    ::SetFocus(field_);
    // Every click goes to the list while it is open, so that one outside it
    // closes it.
    ::SetCapture(list_);
    ::InvalidateRect(window_, nullptr, FALSE);
}

void PackListControl::Close(bool choose)
{
    if (!dropped_)
        return;
    dropped_ = false;
    buttonDown_ = false;
    const long highlighted = Highlighted();
    if (::GetCapture() == list_)
        ::ReleaseCapture();
    ::ShowWindow(list_, SW_HIDE);
    if (choose)
        Choose(highlighted);
    if (window_)
        ::InvalidateRect(window_, nullptr, FALSE);
}

void PackListControl::CloseDropDown()
{
    Close(false);
}

// ---- messages

LRESULT CALLBACK PackListControl::FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<PackListControl*>(data);
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(edit, FieldProc, kFieldSubclass);
        return ::DefSubclassProc(edit, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->FieldMessage(message, wParam, lParam, result))
        return result;
    if (message == WM_CHAR)
        wParam = static_cast<WPARAM>(result); // the character the handler left
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

// The field's keys, on both kinds of list. Returns true when the message
// must go no further; for WM_CHAR, result is the character to pass on.
bool PackListControl::FieldMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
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
        break;
    default:
        break;
    }

    if (standard_) {
        // Some combo boxes close their open list on the Enter or Esc
        // character, which KeyPress drops: the key closes it instead. The
        // highlighted entry is already the chosen one.
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)
            && ::SendMessageW(window_, CB_GETDROPPEDSTATE, 0, 0)) {
            ::SendMessageW(window_, CB_SHOWDROPDOWN, FALSE, 0);
            return true;
        }
        return false;
    }

    // The drop-down's keys, as Windows' combo box has them.
    switch (message) {
    case WM_GETDLGCODE: {
        // Open, the list takes Enter and Esc from the dialog manager.
        const LRESULT code = ::DefSubclassProc(field_, message, wParam, lParam);
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (dropped_ && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            result = code | DLGC_WANTMESSAGE;
        else
            result = code;
        return true;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_F4:
            if (dropped_)
                Close(true);
            else
                Open();
            return true;
        case VK_RETURN:
        case VK_ESCAPE:
            if (!dropped_)
                return false;
            Close(wParam == VK_RETURN);
            return true;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            if (dropped_)
                Highlight(StepFrom(Highlighted(), wParam, PageLines()));
            else
                Choose(StepFrom(chosen_, wParam, PageLines()));
            return true;
        default:
            return false;
        }
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up open and close the list.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (dropped_)
                Close(true);
            else
                Open();
            return true;
        }
        return false;
    case WM_MOUSEWHEEL:
        if (dropped_) {
            ::SendMessageW(list_, WM_MOUSEWHEEL, wParam, lParam);
        } else {
            // One entry per notch, as the combo box steps.
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            long to = chosen_;
            for (int i = 0; i < std::abs(notches); ++i)
                to = StepFrom(to, notches > 0 ? VK_UP : VK_DOWN, 1);
            Choose(to);
        }
        return true;
    case WM_KILLFOCUS:
        Close(false);
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK PackListControl::DropDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PackListControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || self->window_ != window)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return self->DropDownMessage(message, wParam, lParam);
}

// The drop-down's frame: it paints the button, opens the list, and answers
// for its field where a combo box would.
LRESULT PackListControl::DropDownMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND self = window_;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(self, &paint);
        PaintDropDown(dc);
        ::EndPaint(self, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SETFOCUS:
        if (field_) {
            ::SetFocus(field_);
            ::SendMessageW(field_, EM_SETSEL, 0, -1);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (field_ && ::GetFocus() != field_)
            ::SetFocus(field_);
        if (dropped_) {
            Close(false);
        } else {
            buttonDown_ = true;
            Open();
        }
        return 0;
    case WM_ENABLE:
        ::EnableWindow(field_, static_cast<BOOL>(wParam));
        if (!wParam)
            Close(false);
        ::InvalidateRect(self, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (field_)
            ::SendMessageW(field_, WM_SETFONT, wParam, lParam);
        if (list_)
            ::SendMessageW(list_, WM_SETFONT, wParam, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return field_ ? ::SendMessageW(field_, message, wParam, lParam) : 0;
    case WM_THEMECHANGED:
        ::InvalidateRect(self, nullptr, TRUE);
        return 0;

    // What a combo box answers, for whoever asks the control as one.
    case CB_GETCOUNT:
        return static_cast<LRESULT>(names_.size());
    case CB_GETCURSEL:
        return chosen_ < 0 ? CB_ERR : chosen_;
    case CB_SETCURSEL:
        if (wParam >= names_.size()) {
            chosen_ = -1;
            ::SetWindowTextW(field_, L"");
            return CB_ERR;
        }
        Choose(static_cast<long>(wParam));
        return static_cast<LRESULT>(wParam);
    case CB_GETDROPPEDSTATE:
        return dropped_ ? TRUE : FALSE;
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open();
        else
            Close(false);
        return TRUE;
    case CB_GETLBTEXTLEN:
        if (wParam >= names_.size())
            return CB_ERR;
        return static_cast<LRESULT>(Wide(names_[wParam]).size());
    case CB_GETLBTEXT: {
        if (wParam >= names_.size() || !lParam)
            return CB_ERR;
        wide_ = Wide(names_[wParam]);
        std::copy(wide_.c_str(), wide_.c_str() + wide_.size() + 1, reinterpret_cast<wchar_t*>(lParam));
        return static_cast<LRESULT>(wide_.size());
    }
    case WM_DESTROY:
        Close(false);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(self, message, wParam, lParam);
}

LRESULT CALLBACK PackListControl::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<PackListControl*>(data);
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(list, ListProc, kListSubclass);
        if (self->list_ == list) {
            self->list_ = nullptr;
            self->dropped_ = false;
        }
        return ::DefSubclassProc(list, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->ListMessage(message, wParam, lParam, result))
        return result;
    return ::DefSubclassProc(list, message, wParam, lParam);
}

// The open list and the mouse. It holds the capture, so every click comes
// here, in its client coordinates: on a line it highlights, released on a
// line it chooses, on the scroll bar it scrolls, anywhere else it closes.
bool PackListControl::ListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The line under a point, from the top line and the fixed line height
    // (LB_ITEMFROMPOINT answers in 16 bits).
    auto lineAt = [this](LPARAM point) -> long {
        const POINT p{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
        RECT client;
        ::GetClientRect(list_, &client);
        if (p.x < client.left || p.x >= client.right || p.y < client.top || p.y >= client.bottom)
            return -1;
        const LRESULT top = ::SendMessageW(list_, LB_GETTOPINDEX, 0, 0);
        const long line = static_cast<long>(top < 0 ? 0 : top) + p.y / std::max(line_, 1);
        return line < static_cast<long>(names_.size()) ? line : -1;
    };
    (void)wParam;
    switch (message) {
    case WM_MOUSEACTIVATE:
        // The field keeps the focus and the window stays active.
        result = MA_NOACTIVATE;
        return true;
    case WM_MOUSEMOVE:
        if (dropped_)
            Highlight(lineAt(lParam));
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        if (!dropped_)
            return true;
        if (message != WM_RBUTTONDOWN && message != WM_MBUTTONDOWN) {
            const long line = lineAt(lParam);
            if (line >= 0) {
                Highlight(line);
                return true;
            }
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::ClientToScreen(list_, &screen);
            const LRESULT hit = ::SendMessageW(list_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
            if (hit == HTVSCROLL) {
                // The scroll bar tracks the mouse itself, then the list
                // takes every click again.
                scrolling_ = true;
                ::ReleaseCapture();
                ::DefSubclassProc(list_, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
                scrolling_ = false;
                if (dropped_)
                    ::SetCapture(list_);
                return true;
            }
        }
        Close(false);
        return true;
    }
    case WM_LBUTTONUP: {
        if (buttonDown_) {
            buttonDown_ = false;
            ::InvalidateRect(window_, nullptr, FALSE);
        }
        if (!dropped_)
            return true;
        const long line = lineAt(lParam);
        if (line >= 0) {
            Highlight(line);
            Close(true);
        }
        return true;
    }
    case WM_CAPTURECHANGED:
        if (dropped_ && !scrolling_ && reinterpret_cast<HWND>(lParam) != list_)
            Close(false);
        return false;
    default:
        return false;
    }
}

} // namespace zandrel::win32
