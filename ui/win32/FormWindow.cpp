// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FormWindow.h"

#include "platform/RuntimeError.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Win32Text.h"

#include <commctrl.h>

#include <algorithm>

namespace zandrel::win32 {
namespace {

using ui::ControlKind;
using ui::ControlLayout;

// Per-monitor DPI functions of Windows 10; older systems fall back to the
// system DPI.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Fn>
Fn User32Function(const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// A fixed single border: no sizing frame, and no dialog frame, which would
// hide the icon in the title bar.
constexpr DWORD kFormExStyle = 0;

bool IsPushButton(HWND window)
{
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (::lstrcmpiW(name, WC_BUTTONW) != 0)
        return false;
    const LONG_PTR type = ::GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

ATOM RegisterFormClass(HINSTANCE instance, WNDPROC procedure)
{
    static ATOM atom = 0;
    if (atom)
        return atom;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A dialog class of the program's own: its procedure leaves what it does
    // not handle to the dialog manager's, with the manager's extra bytes.
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
        ::GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    atom = ::RegisterClassExW(&wc);
    return atom;
}

std::vector<FormWindow*>& AllForms()
{
    static std::vector<FormWindow*> forms;
    return forms;
}

} // namespace

int DpiOfWindow(HWND window)
{
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

FormWindow::FormWindow(HINSTANCE instance, const ui::FormLayout& layout, DWORD extraStyle)
    : instance_(instance)
    , extraStyle_(extraStyle)
    , layout_(layout)
{
    AllForms().push_back(this);
}

FormWindow::~FormWindow()
{
    auto& forms = AllForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (window_)
        ::DestroyWindow(window_);
    DestroyFonts();
    if (bigIcon_)
        ::DestroyIcon(bigIcon_);
    if (smallIcon_)
        ::DestroyIcon(smallIcon_);
}

FormWindow* FormWindow::FromHandle(HWND window)
{
    for (FormWindow* form : AllForms()) {
        if (form->window_ && form->window_ == window)
            return form;
    }
    return nullptr;
}

bool FormWindow::PreTranslate(MSG& message)
{
    if (!message.hwnd)
        return false;
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    FormWindow* form = FromHandle(root);
    return form && ::IsDialogMessageW(root, &message);
}

HWND FormWindow::Control(std::string_view name) const
{
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        if (layout_.controls[i].name == name)
            return controls_[i];
    }
    return nullptr;
}

const ControlLayout* FormWindow::LayoutOfId(int id) const
{
    const int index = id - kFirstControlId;
    if (index < 0 || index >= static_cast<int>(layout_.controls.size()))
        return nullptr;
    return &layout_.controls[static_cast<std::size_t>(index)];
}

void FormWindow::Create()
{
    if (!RegisterFormClass(instance_, &FormWindow::WindowProc))
        throw RuntimeError(errOutOfMemory);
    const std::wstring caption = Wide(layout_.caption);
    // The window knows its form from its first message on (WM_NCCREATE).
    if (!::CreateWindowExW(kFormExStyle, kFormClass, caption.c_str(), kFormStyle | extraStyle_, 0, 0, 100, 100, nullptr, nullptr,
            instance_, this)
        || !window_)
        throw RuntimeError(errOutOfMemory);
    dpi_ = DpiOfWindow(window_);
    busy_ = layout_.busyPointer;
    CreateFonts();

    // Created in tab order: the dialog manager tabs, and stacks overlapping
    // controls, in creation order (the first one lies on top). A label that
    // names a control comes just before it, where a screen reader looks for
    // the control's name; labels take no focus, so the tab order stays.
    std::vector<std::size_t> order;
    // A window holds a few controls: sorted by insertion, which keeps the
    // order of equal tab indexes.
    std::vector<std::size_t> byTab;
    for (std::size_t index = 0; index < layout_.controls.size(); ++index) {
        auto at = byTab.end();
        while (at != byTab.begin() && layout_.controls[*(at - 1)].tabIndex > layout_.controls[index].tabIndex)
            --at;
        byTab.insert(at, index);
    }
    auto names = [&](std::size_t label, std::size_t control) {
        return layout_.controls[label].kind == ControlKind::Label && layout_.controls[label].labelFor == layout_.controls[control].name;
    };
    for (std::size_t index : byTab) {
        const ControlLayout& c = layout_.controls[index];
        if (c.kind == ControlKind::Label && !c.labelFor.empty() && layout_.Find(c.labelFor))
            continue; // placed with its control
        for (std::size_t label = 0; label < layout_.controls.size(); ++label) {
            if (names(label, index))
                order.push_back(label);
        }
        order.push_back(index);
    }

    controls_.assign(layout_.controls.size(), nullptr);
    for (std::size_t index : order) {
        const ControlLayout& c = layout_.controls[index];
        const int id = ControlId(index);
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        if (!c.enabled)
            style |= WS_DISABLED;
        HWND handle = nullptr;
        const std::wstring text = Wide(c.text);
        switch (c.kind) {
        case ControlKind::Timer:
            continue;
        case ControlKind::Label:
            style |= SS_NOPREFIX | (c.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
            handle = ::CreateWindowExW(0, WC_STATICW, text.c_str(), style, 0, 0, 0, 0, window_,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
            break;
        case ControlKind::CommandButton:
            style |= WS_TABSTOP | (c.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            handle = ::CreateWindowExW(0, WC_BUTTONW, text.c_str(), style, 0, 0, 0, 0, window_,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
            if (c.isDefault)
                defaultId_ = id;
            if (c.isCancel)
                cancelId_ = id;
            break;
        default:
            handle = CreateSpecialControl(c, id, style);
            break;
        }
        controls_[index] = handle;
        if (handle)
            ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(c.font)), FALSE);
    }
    if (defaultId_)
        ::SendMessageW(window_, DM_SETDEFID, static_cast<WPARAM>(defaultId_), 0);

    // Tooltips, for the controls that have one.
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        const ControlLayout& c = layout_.controls[i];
        if (c.toolTip.empty() || !controls_[i])
            continue;
        if (!tooltip_) {
            tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
        }
        std::wstring tip = Wide(c.toolTip);
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = window_;
        info.uId = reinterpret_cast<UINT_PTR>(controls_[i]);
        info.lpszText = tip.data();
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }

    SetIcons();
    LayoutControls();
}

HWND FormWindow::CreateSpecialControl(const ControlLayout&, int, DWORD)
{
    return nullptr;
}

HFONT FormWindow::FontOf(const ui::FontSpec& spec)
{
    for (const Font& font : fonts_) {
        if (font.spec == spec)
            return font.handle;
    }
    HFONT handle = CreateLayoutFont(spec, dpi_);
    fonts_.push_back({spec, handle});
    return handle;
}

void FormWindow::CreateFonts()
{
    for (const ControlLayout& c : layout_.controls)
        FontOf(c.font);
}

void FormWindow::DestroyFonts()
{
    for (const Font& font : fonts_)
        ::DeleteObject(font.handle);
    fonts_.clear();
}

void FormWindow::SetIcons()
{
    HICON big = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, MulDiv(32, dpi_, 96),
        MulDiv(32, dpi_, 96), 0));
    HICON small = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, MulDiv(16, dpi_, 96),
        MulDiv(16, dpi_, 96), 0));
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (bigIcon_)
        ::DestroyIcon(bigIcon_);
    if (smallIcon_)
        ::DestroyIcon(smallIcon_);
    bigIcon_ = big;
    smallIcon_ = small;
}

SIZE FormWindow::FrameSize() const
{
    RECT r{0, 0, Pixels(layout_.clientWidth), Pixels(layout_.clientHeight)};
    static const auto adjustForDpi = User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_EXSTYLE));
    if (!adjustForDpi || !adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi_)))
        ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

RECT FormWindow::BoxOf(const ControlLayout& c, HWND handle)
{
    RECT box{Pixels(c.left), Pixels(c.top), Pixels(c.left + c.width), Pixels(c.top + c.height)};
    // A label sized to its one line is sized to it in the font actually
    // used, so that no substitute font clips it.
    if (c.kind == ControlKind::Label && c.autoSize && handle) {
        HDC dc = ::GetDC(handle);
        HGDIOBJ old = ::SelectObject(dc, FontOf(c.font));
        const std::wstring text = Wide(c.text);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(handle, dc);
        box.right = box.left + extent.cx;
    }
    return box;
}

void FormWindow::PlaceControl(const ControlLayout&, HWND handle, const RECT& box)
{
    ::SetWindowPos(handle, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::LayoutControls()
{
    const SIZE frame = FrameSize();
    ::SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        if (controls_[i])
            PlaceControl(layout_.controls[i], controls_[i], BoxOf(layout_.controls[i], controls_[i]));
    }
}

void FormWindow::FitComboHeight(HWND combo, int height)
{
    // The closed height follows from the selection field's. What a set value
    // gives differs between systems (Wine adds 2 to it), so the value is
    // corrected by what each try measured.
    auto closedHeight = [combo] {
        RECT r;
        ::GetWindowRect(combo, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    const LRESULT field = ::SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (field == CB_ERR)
        return;
    int value = static_cast<int>(field);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int error = height - closedHeight();
        if (error == 0 || value + error < 1)
            return;
        value += error;
        ::SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), value);
    }
}

void FormWindow::ApplyDpi(int dpi)
{
    if (dpi == dpi_)
        return;
    dpi_ = dpi;
    // The controls take the new fonts before the old ones go: a control
    // must never hold a font that has been deleted.
    std::vector<Font> old;
    old.swap(fonts_);
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        if (controls_[i])
            ::SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(layout_.controls[i].font)), FALSE);
    }
    for (const Font& font : old)
        ::DeleteObject(font.handle);
    SetIcons();
    LayoutControls();
    ::InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::ShowForm()
{
    if (!window_)
        return;
    if (!shownOnce_) {
        shownOnce_ = true;
        HMONITOR monitor = ::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ::GetMonitorInfoW(monitor, &info);
        RECT r;
        ::GetWindowRect(window_, &r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        const int x = info.rcMonitor.left + (info.rcMonitor.right - info.rcMonitor.left - width) / 2;
        const int y = info.rcMonitor.top + (info.rcMonitor.bottom - info.rcMonitor.top - height) / 2;
        ::SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const bool wasVisible = ::IsWindowVisible(window_);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    if (!wasVisible) {
        // The first control in tab order that can take the focus gets it,
        // as a dialog does.
        HWND first = ::GetNextDlgTabItem(window_, nullptr, FALSE);
        if (first && ::IsWindowEnabled(first))
            ::SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
        else
            ::SetFocus(window_);
    }
}

void FormWindow::HideForm()
{
    if (window_)
        ::ShowWindow(window_, SW_HIDE);
}

void FormWindow::EnableForm(bool enabled)
{
    if (window_)
        ::EnableWindow(window_, enabled ? TRUE : FALSE);
}

void FormWindow::SetBusyPointer(bool busy)
{
    busy_ = busy;
    POINT cursor;
    if (window_ && ::GetCursorPos(&cursor)) {
        HWND under = ::WindowFromPoint(cursor);
        if (under && (under == window_ || ::IsChild(window_, under)))
            ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    }
}

void FormWindow::OnCommand(int, int, HWND) {}

bool FormWindow::OnMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<FormWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    // Before WM_NCCREATE (WM_GETMINMAXINFO) the window has no form yet.
    auto* form = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form || form->window_ != window)
        return ::DefDlgProcW(window, message, wParam, lParam);
    // Nothing thrown may cross into the system's code that called here. The
    // handlers trap and show their own errors (ui::Dispatch); what comes
    // here is a failure of the window's own work, memory running out, for
    // which the dialog manager's default is the safest answer.
    try {
        return form->Handle(message, wParam, lParam);
    } catch (...) {
        return ::DefDlgProcW(window, message, wParam, lParam);
    }
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OnMessage(message, wParam, lParam, result))
        return result;

    switch (message) {
    case WM_CLOSE:
        OnClose();
        return 0;

    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        // Enter with no default button, Esc: the dialog manager's ids.
        if (id == IDCANCEL || id == IDOK) {
            const int target = id == IDCANCEL ? cancelId_ : defaultId_;
            if (!target)
                return 0;
            control = ::GetDlgItem(window_, target);
            if (!control || !::IsWindowEnabled(control))
                return 0;
            if (const ControlLayout* c = LayoutOfId(target))
                OnClick(*c);
            return 0;
        }
        const ControlLayout* c = LayoutOfId(id);
        if (c && c->kind == ControlKind::CommandButton) {
            if (code == BN_CLICKED && control && ::IsWindowEnabled(control))
                OnClick(*c);
            return 0;
        }
        OnCommand(id, code, control);
        return 0;
    }

    case DM_GETDEFID: {
        // Enter presses the button that has the focus, else the default one.
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window_, focus) && IsPushButton(focus))
            return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
        return defaultId_ ? MAKELRESULT(defaultId_, DC_HASDEFID) : 0;
    }

    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const ControlLayout* c = LayoutOfId(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        ::SetTextColor(dc, c && c->foreColour ? RGB(c->foreColour->red, c->foreColour->green, c->foreColour->blue)
                                              : ::GetSysColor(COLOR_BTNTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }

    case WM_SETCURSOR:
        if (busy_ && LOWORD(lParam) != HTCAPTION && LOWORD(lParam) != HTCLOSE && LOWORD(lParam) != HTSYSMENU) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;

    case WM_DPICHANGED: {
        ApplyDpi(HIWORD(wParam));
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_SETICON:
    case WM_GETICON:
        return ::DefWindowProcW(window_, message, wParam, lParam);

    case WM_NCDESTROY: {
        const LRESULT r = ::DefDlgProcW(window_, message, wParam, lParam);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        tooltip_ = nullptr;
        std::fill(controls_.begin(), controls_.end(), nullptr);
        return r;
    }
    default:
        break;
    }
    return ::DefDlgProcW(window_, message, wParam, lParam);
}

} // namespace zandrel::win32
