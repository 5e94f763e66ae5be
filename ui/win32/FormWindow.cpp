// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FormWindow.h"

#include "platform/RuntimeError.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Win32Text.h"
#include "ui/win32/ToolTips.h"
#include "ui/win32/WrappedLabel.h"
#include "platform/windows/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zandrel::win32 {
namespace {

using ui::ControlKind;
using ui::ControlLayout;

// Windows 10's per-monitor DPI functions, looked up: Windows 7 has neither.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Returns null where user32.dll lacks the function, so each caller tests the result before using
// it.
template <typename Fn>
Fn User32Function(const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// No dialog frame: it would hide the icon in the title bar.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// Zero until the class is registered. PreTranslate compares against it to recognise the program's
// own windows.
ATOM g_formClass = 0;

// Registers the class once; later calls return the same atom and ignore their arguments. A failure
// leaves the atom at zero, so the next call tries again.
ATOM RegisterFormClass(HINSTANCE instance, WNDPROC procedure)
{
    if (g_formClass)
        return g_formClass;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = DLGWINDOWEXTRA; // what the dialog manager's procedure keeps
    wc.hInstance = instance;
    // These icons serve until SetIcons gives each window its own, sized for that window's DPI.
    wc.hIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
        ::GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // Windows takes a system colour as a class background in this form, the colour's index plus
    // one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    g_formClass = ::RegisterClassExW(&wc);
    return g_formClass;
}

// A control without a colour of its own gets the system's, read at each call, so it follows a
// change of theme.
COLORREF TextColour(const ControlLayout& c)
{
    return c.foreColour ? RGB(c.foreColour->red, c.foreColour->green, c.foreColour->blue) : ::GetSysColor(COLOR_BTNTEXT);
}

} // namespace

// Where the per-window function is missing, fails or has no window to ask about, the screen's DPI
// serves, and 96 if even that is not positive.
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

// Makes no window yet. Create calls virtual methods, so it has to wait for the subclass's
// constructor: run from here it would reach the base CreateSpecialControl, which makes nothing.
// The layout is kept by reference and must outlive the form.
FormWindow::FormWindow(HINSTANCE instance, UiServices& ui, const ui::FormLayout& layout, DWORD extraStyle)
    : instance_(instance)
    , ui_(ui)
    , extraStyle_(extraStyle)
    , layout_(layout)
{
}

FormWindow::~FormWindow()
{
    // A subclass that forgot Destroy(): the window goes without calling back
    // into an object that is half gone.
    if (window_) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    // The fonts and icons go after the window, whose controls use them until they are destroyed.
    for (const Font& font : fonts_)
        ::DeleteObject(font.handle);
    if (bigIcon_)
        ::DestroyIcon(bigIcon_);
    if (smallIcon_)
        ::DestroyIcon(smallIcon_);
}

// WM_NCDESTROY arrives during the call and clears window_, so a second call does nothing. Called
// from a subclass's destructor, it still lets the last messages reach that subclass's
// HandleMessage.
void FormWindow::Destroy() noexcept
{
    if (window_)
        ::DestroyWindow(window_);
}

// Static, because one message loop serves all the forms. True means the message has been dealt
// with and must not be dispatched again.
bool FormWindow::PreTranslate(MSG& message)
{
    // A message posted to the thread has no window.
    if (!message.hwnd)
        return false;
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    return root && g_formClass && ::GetClassLongPtrW(root, GCW_ATOM) == g_formClass && ::IsDialogMessageW(root, &message);
}

// Searches by layout index, so Create must have sized controls_ first. A timer's name raises the
// error too, since a timer has no window.
HWND FormWindow::Control(std::string_view name) const
{
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        if (layout_.controls[i].name == name && controls_[i])
            return controls_[i];
    }
    // From the text's copy: the constructor that takes a std::string is a
    // library object of its own, kept out of the program.
    const std::string what = "no control " + std::string(name) + " in " + std::string(layout_.name);
    throw std::invalid_argument(what.c_str());
}

const ControlLayout* FormWindow::LayoutOf(HWND control) const
{
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    // A null handle has to be refused: std::find would match it to the empty slot of a timer.
    if (!control || found == controls_.end())
        return nullptr;
    return &layout_.controls[static_cast<std::size_t>(found - controls_.begin())];
}

// The dialog manager reports Esc as IDCANCEL, and Enter as the default button's id, or as IDOK
// when none is set. Control ids start at 100, so they cannot be mistaken for IDOK (1) or IDCANCEL
// (2).
bool FormWindow::Clicked(WPARAM wParam, LPARAM lParam, HWND button) const
{
    const int id = LOWORD(wParam);
    const bool pressed = (HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == button)
        || (id == IDOK && button == default_) || (id == IDCANCEL && button == cancel_);
    // BM_CLICK reaches a disabled button too.
    return pressed && button && ::IsWindowEnabled(button);
}

// Builds the window, then the controls, and only then the icons and positions, since the layout
// step needs every handle and font. If it throws halfway, the window made so far is left for
// Destroy or the destructor.
void FormWindow::Create()
{
    if (!RegisterFormClass(instance_, &FormWindow::WindowProc))
        throw RuntimeError(errOutOfMemory);
    const std::wstring caption = Wide(layout_.caption);
    // The 100 by 100 size is a placeholder that LayoutControls replaces. The last argument reaches
    // WindowProc in WM_NCCREATE, which sets window_ before this call returns.
    if (!::CreateWindowExW(0, kFormClass, caption.c_str(), kFormStyle | extraStyle_, 0, 0, 100, 100, nullptr, nullptr, instance_,
            this)
        || !window_)
        throw RuntimeError(errOutOfMemory);
    // Read before any control is made: fonts, icons and pixel positions are all worked out from
    // dpi_.
    dpi_ = DpiOfWindow(window_);
    busy_ = layout_.busyPointer;

    // Created in tab order, which the dialog manager follows; a label that
    // names a control comes just before it, where a screen reader looks.
    // A window holds a few controls: sorted by insertion, which keeps the
    // order of equal tab indexes.
    std::vector<std::size_t> byTab;
    // Tab indexes 2, 0, 2, 1 give the layout indexes 1, 3, 0, 2: the two controls with tab index 2
    // stay in layout order.
    for (std::size_t index = 0; index < layout_.controls.size(); ++index) {
        auto at = byTab.end();
        while (at != byTab.begin() && layout_.controls[*(at - 1)].tabIndex > layout_.controls[index].tabIndex)
            --at;
        byTab.insert(at, index);
    }
    std::vector<std::size_t> order;
    for (std::size_t index : byTab) {
        const ControlLayout& c = layout_.controls[index];
        // Left out here because the loop below puts it in front of the control it names. A label
        // whose control is not in the layout keeps its own place in the tab order.
        if (c.kind == ControlKind::Label && !c.labelFor.empty() && layout_.Find(c.labelFor))
            continue;
        for (std::size_t label = 0; label < layout_.controls.size(); ++label) {
            const ControlLayout& l = layout_.controls[label];
            if (l.kind == ControlKind::Label && l.labelFor == c.name)
                order.push_back(label);
        }
        order.push_back(index);
    }

    // From here on controls_[i] belongs to layout_.controls[i], whatever the order of creation; a
    // timer's slot stays null.
    controls_.assign(layout_.controls.size(), nullptr);
    HWND tooltip = nullptr;
    for (std::size_t index : order) {
        const ControlLayout& c = layout_.controls[index];
        if (c.kind == ControlKind::Timer)
            continue;
        // Taken from the layout index, not the creation order: index 3 is always 103. For a child
        // window the menu argument carries the id.
        const int id = ControlId(index);
        HMENU menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
        // The controls are visible from the start, but the form is not, so they appear together
        // with it in ShowForm.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (c.enabled ? 0 : WS_DISABLED);
        const std::wstring text = Wide(c.text);
        HWND handle = nullptr;
        switch (c.kind) {
        case ControlKind::Label:
            // A wrapping label draws its own lines: the static control breaks
            // a folder path at its "\" (Wine, at 144 dpi and more).
            style |= SS_NOPREFIX | (c.wordWrap ? SS_OWNERDRAW : SS_LEFTNOWORDWRAP);
            handle = ::CreateWindowExW(0, WC_STATICW, text.c_str(), style, 0, 0, 0, 0, window_, menu, instance_, nullptr);
            break;
        case ControlKind::CommandButton:
            // The style only gives the button its default look. Enter works through default_ and
            // the DM_SETDEFID message sent once the controls are made.
            style |= WS_TABSTOP | (c.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            handle = ::CreateWindowExW(0, WC_BUTTONW, text.c_str(), style, 0, 0, 0, 0, window_, menu, instance_, nullptr);
            if (c.isDefault)
                default_ = handle;
            if (c.isCancel)
                cancel_ = handle;
            break;
        // A kind that the subclass does not make comes back null and raises the error below.
        default:
            handle = CreateSpecialControl(c, id, style);
            break;
        }
        if (!handle)
            throw RuntimeError(errOutOfMemory);
        controls_[index] = handle;
        ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(c.font)), FALSE);

        if (c.toolTip.empty())
            continue;
        // One tooltip window serves all the controls, and it is made only when some control has a
        // tip.
        if (!tooltip)
            tooltip = CreateToolTips(window_, instance_);
        // A named string, because TTTOOLINFOW takes a writable pointer. The tooltip copies the
        // text, so the string may go at the end of this turn.
        std::wstring tip = Wide(c.toolTip);
        TTTOOLINFOW info = ToolOver(window_, handle, tip.data());
        ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    if (default_)
        ::SendMessageW(window_, DM_SETDEFID, static_cast<WPARAM>(::GetDlgCtrlID(default_)), 0);
    SetIcons();
    LayoutControls();
}

HWND FormWindow::CreateSpecialControl(const ControlLayout&, int, DWORD)
{
    return nullptr;
}

// Keeps one font per distinct spec at the current DPI. fonts_ owns the handles: callers must not
// delete them, and must ask again after a DPI change, when ApplyDpi deletes the old ones.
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

// The window gets the new icons before the old ones are destroyed, so it never holds a dead
// handle. At 144 dpi they are 48 and 24 pixels.
void FormWindow::SetIcons()
{
    HICON big = static_cast<HICON>(
        ::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, MulDiv(32, dpi_, 96), MulDiv(32, dpi_, 96), 0));
    HICON small = static_cast<HICON>(
        ::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, MulDiv(16, dpi_, 96), MulDiv(16, dpi_, 96), 0));
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (bigIcon_)
        ::DestroyIcon(bigIcon_);
    if (smallIcon_)
        ::DestroyIcon(smallIcon_);
    bigIcon_ = big;
    smallIcon_ = small;
}

// Works out the outer size that leaves the layout's client area free, from the window's actual
// styles. AdjustWindowRectEx stands in where the per-DPI function is missing or fails.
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
    // The right and bottom edges are converted as positions, not as sizes added to a rounded
    // corner, so controls that share an edge in the layout share it in pixels too.
    RECT box{Pixels(c.left), Pixels(c.top), Pixels(c.left + c.width), Pixels(c.top + c.height)};
    // Sized in the font actually used, so that no substitute font clips it.
    if (c.kind == ControlKind::Label && c.autoSize) {
        HDC dc = ::GetDC(handle);
        HGDIOBJ old = ::SelectObject(dc, FontOf(c.font));
        const std::wstring text = Wide(c.text);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(handle, dc);
        // Only the width follows the text; the height stays the layout's.
        box.right = box.left + extent.cx;
    }
    return box;
}

// Fills the box as it is; a subclass overrides this for controls that need more. The Z-order must
// stay untouched because it is the tab order Create set up.
void FormWindow::PlaceControl(const ControlLayout&, HWND handle, const RECT& box)
{
    ::SetWindowPos(handle, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Used both at creation and after a DPI change: the frame is sized first, then each control is
// placed from the layout's twips, so rounding does not build up over repeated changes.
void FormWindow::LayoutControls()
{
    const SIZE frame = FrameSize();
    ::SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        if (controls_[i])
            PlaceControl(layout_.controls[i], controls_[i], BoxOf(layout_.controls[i], controls_[i]));
    }
}

// height is the outer height wanted for the closed combo box, while the message sets only the
// field inside it.
void FormWindow::FitComboHeight(HWND combo, int height)
{
    // What a set field height gives differs between systems (Wine adds 2):
    // each try corrects by what the last one measured.
    auto closedHeight = [combo] {
        RECT r;
        ::GetWindowRect(combo, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    // Index -1 means the field itself rather than a line of the list.
    const LRESULT field = ::SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (field == CB_ERR)
        return;
    int value = static_cast<int>(field);
    // With a field of 15, a closed height of 21 and 23 wanted, the error is 2; the field becomes
    // 17, and if the box then measures 23 the next turn returns. Four tries bound the loop on a
    // system where the height never settles.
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
    // Set first, because FontOf, SetIcons and LayoutControls all read it.
    dpi_ = dpi;
    // The controls take the new fonts before the old ones are deleted.
    std::vector<Font> old;
    // The swap empties the cache; otherwise FontOf would find each spec there and return the font
    // of the old DPI.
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
    // Centred on its monitor the first time only, so a form hidden and shown again stays where the
    // user left it. A window 400 wide on a monitor 1920 wide starts at 760.
    if (!shownOnce_) {
        shownOnce_ = true;
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &info);
        RECT r;
        ::GetWindowRect(window_, &r);
        const int x = info.rcMonitor.left + (info.rcMonitor.right - info.rcMonitor.left - (r.right - r.left)) / 2;
        const int y = info.rcMonitor.top + (info.rcMonitor.bottom - info.rcMonitor.top - (r.bottom - r.top)) / 2;
        ::SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Noted before the window is shown: the focus goes to the first control only when the form was
    // hidden, and a repeated call leaves it where it is.
    const bool wasVisible = ::IsWindowVisible(window_);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    if (!wasVisible) {
        // WM_NEXTDLGCTL is used rather than SetFocus so that the dialog manager keeps its default
        // button in step with the focus.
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

// Windows asks for a pointer only when the mouse moves, so one already over the form is changed at
// once. After that busy_ keeps it, through WM_SETCURSOR.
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

// Ties the window to its object: WM_NCCREATE stores the pointer that Create passed, later messages
// go through it to the virtual HandleMessage, and WM_NCDESTROY cuts the tie.
LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<FormWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* form = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) // before WM_NCCREATE (WM_GETMINMAXINFO), or untied
        return ::DefDlgProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // The child windows are gone by now, so every stored handle is cleared and nothing can use
        // a dead one.
        form->window_ = nullptr;
        std::fill(form->controls_.begin(), form->controls_.end(), nullptr);
        form->default_ = form->cancel_ = nullptr;
        return ::DefDlgProcW(window, message, wParam, lParam);
    }
    // The one trap of the program's events: nothing thrown may cross into
    // the system's code that called here.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        try {
            form->ui_.MsgBox(CurrentError().Text(), vbCritical);
        } catch (...) {
        }
        // A message whose handler threw counts as handled. An error raised while showing the error
        // is dropped, as there is nobody left to tell.
        return 0;
    }
}

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Null for a static control that is not in the layout, which then gets the system's text
        // colour.
        const ControlLayout* c = LayoutOf(reinterpret_cast<HWND>(lParam));
        ::SetTextColor(dc, c ? TextColour(*c) : ::GetSysColor(COLOR_BTNTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        // A system brush, owned by Windows, so nobody has to delete it.
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const ControlLayout* c = LayoutOf(item.hwndItem);
        // Only wrapping labels are drawn here; a subclass draws its own lists before passing the
        // message on.
        if (item.CtlType == ODT_STATIC && c) {
            DrawWrappedLabel(item, FontOf(c->font), TextColour(*c), Wide(c->text));
            return TRUE;
        }
        break;
    }
    case WM_SETCURSOR:
        // The low word says which part of the window is under the pointer. The caption, the close
        // box and the system menu keep their usual pointer while the form is busy.
        if (busy_ && LOWORD(lParam) != HTCAPTION && LOWORD(lParam) != HTCLOSE && LOWORD(lParam) != HTSYSMENU) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        // ApplyDpi sizes the window from the layout, so only the position is taken from the
        // rectangle Windows suggests.
        ApplyDpi(HIWORD(wParam));
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETICON:
    case WM_GETICON:
        // The dialog manager's procedure keeps no icons.
        return ::DefWindowProcW(window_, message, wParam, lParam);
    default:
        break;
    }
    // DefDlgProcW, not DefWindowProcW: it is what answers the dialog messages used here,
    // DM_SETDEFID and WM_NEXTDLGCTL.
    return ::DefDlgProcW(window_, message, wParam, lParam);
}

} // namespace zandrel::win32
