// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/Layout.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace zandrel::win32 {

// A top-level window built from a layout in twips: its controls at their
// places for the window's DPI, its fonts, colours, icon, tooltips, default
// and cancel buttons. Keyboard navigation is the system dialog manager's:
// the window class is a dialog class, the controls are created in tab order,
// and the event loop passes every message through IsDialogMessageW.
// What the controls mean is left to the subclasses, which forward each
// event to the window's handlers.
class FormWindow {
public:
    // extraStyle: title-bar boxes beyond the close box (WS_MINIMIZEBOX).
    FormWindow(HINSTANCE instance, const ui::FormLayout& layout, DWORD extraStyle = 0);
    virtual ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Creates the window and its controls, hidden. Raises errOutOfMemory
    // when the system cannot make the window, as when its window resources
    // have run out.
    void Create();
    HWND Handle() const noexcept { return window_; }
    const ui::FormLayout& Layout() const noexcept { return layout_; }

    // The control with that name in the layout, or nullptr.
    HWND Control(std::string_view name) const;
    int Dpi() const noexcept { return dpi_; }
    int Pixels(int twips) const noexcept { return ui::TwipsToPixels(twips, dpi_); }

    // Shows the window, centred on the screen the first time, and activates it.
    void ShowForm();
    void HideForm();
    void EnableForm(bool enabled);

    // The form a window belongs to, or nullptr.
    static FormWindow* FromHandle(HWND window);
    // Keyboard navigation for a message aimed at one of the forms.
    static bool PreTranslate(MSG& message);

protected:
    // The controls the base class knows nothing of (lists, combo boxes):
    // the subclass creates them and positions them in PlaceControl.
    virtual HWND CreateSpecialControl(const ui::ControlLayout& control, int id, DWORD style);
    // Places a control after a DPI change; the default puts it at its box.
    virtual void PlaceControl(const ui::ControlLayout& control, HWND handle, const RECT& box);

    virtual void OnCommand(int id, int code, HWND control);
    virtual void OnClose() = 0;
    // Any other message; return true when it has been handled.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // A button's click, from the mouse, Space, Enter, Esc or its access key;
    // clicks on a disabled button have already been filtered out.
    virtual void OnClick(const ui::ControlLayout& button) = 0;

    HFONT FontOf(const ui::FontSpec& spec);
    HINSTANCE Instance() const noexcept { return instance_; }
    void SetBusyPointer(bool busy);

    // Sets the closed height of a combo box to its box by adjusting its
    // selection field's height.
    static void FitComboHeight(HWND combo, int height);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ApplyDpi(int dpi);
    void CreateFonts();
    void DestroyFonts();
    void LayoutControls();
    RECT BoxOf(const ui::ControlLayout& control, HWND handle);
    void SetIcons();
    SIZE FrameSize() const;
    const ui::ControlLayout* LayoutOfId(int id) const;

    HINSTANCE instance_;
    DWORD extraStyle_;
    const ui::FormLayout& layout_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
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
    int defaultId_ = 0;
    int cancelId_ = 0;
};

// The screen's DPI for a window, as the system gives it to a per-monitor
// aware program.
int DpiOfWindow(HWND window);

} // namespace zandrel::win32
