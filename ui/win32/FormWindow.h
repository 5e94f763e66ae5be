// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"
#include "ui/Layout.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace zandrel::win32 {

// A top-level window built from a layout: its controls, fonts, icons and
// tooltips at the window's DPI. The window holds the object from
// WM_NCCREATE to WM_NCDESTROY; each subclass destroys the window in its own
// destructor, while its members are whole.
class FormWindow {
public:
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Handle() const noexcept { return window_; }
    int Dpi() const noexcept { return dpi_; }
    int Pixels(int twips) const noexcept { return ui::TwipsToPixels(twips, dpi_); }

    void ShowForm();
    void HideForm();
    void EnableForm(bool enabled);

    // The dialog manager's keys (Tab, Enter, Esc, access keys) for a message
    // aimed at one of the program's windows.
    static bool PreTranslate(MSG& message);

protected:
    // extraStyle: title-bar boxes beyond the close box (WS_MINIMIZEBOX).
    FormWindow(HINSTANCE instance, UiServices& ui, const ui::FormLayout& layout, DWORD extraStyle = 0);
    ~FormWindow();

    // Creates the window and its controls, hidden. Raises errOutOfMemory
    // when the system cannot make one of them.
    void Create();
    void Destroy() noexcept;

    // The control of that name in the layout; raises an error if there is
    // none, so that a window never starts with a control missing.
    HWND Control(std::string_view name) const;
    const ui::FormLayout& Layout() const noexcept { return layout_; }
    HINSTANCE Instance() const noexcept { return instance_; }
    HFONT FontOf(const ui::FontSpec& spec);
    void SetBusyPointer(bool busy);

    // True for a click on button: its own, or Enter or Esc when it is the
    // default or the cancel button; never while it is disabled.
    bool Clicked(WPARAM wParam, LPARAM lParam, HWND button) const;

    // The subclass's switch; what it leaves comes to FormWindow::HandleMessage.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The lists and combo boxes, which only the subclass knows.
    virtual HWND CreateSpecialControl(const ui::ControlLayout& control, int id, DWORD style);
    virtual void PlaceControl(const ui::ControlLayout& control, HWND handle, const RECT& box);

    static void FitComboHeight(HWND combo, int height);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ApplyDpi(int dpi);
    void LayoutControls();
    RECT BoxOf(const ui::ControlLayout& control, HWND handle);
    void SetIcons();
    SIZE FrameSize() const;
    const ui::ControlLayout* LayoutOf(HWND control) const;

    HINSTANCE instance_;
    UiServices& ui_;
    DWORD extraStyle_;
    const ui::FormLayout& layout_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_; // by layout index; nullptr for a timer
    struct Font {
        ui::FontSpec spec;
        HFONT handle;
    };
    std::vector<Font> fonts_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    int dpi_ = 96;
    bool shownOnce_ = false;
    bool busy_ = false;
    HWND default_ = nullptr;
    HWND cancel_ = nullptr;
};

// The screen's DPI for a window, as the system gives it to a per-monitor
// aware program.
int DpiOfWindow(HWND window);

} // namespace zandrel::win32
