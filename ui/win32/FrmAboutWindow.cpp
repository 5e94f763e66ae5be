// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FrmAboutWindow.h"

#include "platform/RuntimeError.h"
#include "ui/Layout.h"

namespace zandrel::win32 {
namespace {

// Puts the about form on a Win32 window: Build creates the window, finds the OK button and starts
// the layout's repeating timer, and HandleMessage then turns clicks and ticks into handler calls.
// Closing from the title bar runs the same handler as the button.
constexpr UINT_PTR kTimer1 = 1;

} // namespace

FrmAboutWindow::FrmAboutWindow(HINSTANCE instance, UiServices& ui, ui::FrmAbout& handlers)
    : FormWindow(instance, ui, ui::frmAboutLayout())
    , handlers_(handlers)
{
}

FrmAboutWindow::~FrmAboutWindow()
{
    // Destroyed here, while this class's HandleMessage and handlers_ still exist: once the base
    // destructor runs, messages sent by the destruction no longer reach this override.
    Destroy();
}

void FrmAboutWindow::Build()
{
    Create();
    ok_ = Control("cmdOK");
    const ui::ControlLayout* timer = Layout().Find("Timer1");
    if (!timer || !::SetTimer(Handle(), kTimer1, static_cast<UINT>(timer->interval), nullptr))
        throw RuntimeError(errOutOfMemory);
}

void FrmAboutWindow::SetOkEnabled(bool enabled)
{
    if (ok_)
        ::EnableWindow(ok_, enabled ? TRUE : FALSE);
}

void FrmAboutWindow::StopTimer()
{
    if (Handle())
        ::KillTimer(Handle(), kTimer1);
}

LRESULT FrmAboutWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (Clicked(wParam, lParam, ok_))
            handlers_.cmdOK_Click();
        return 0;
    case WM_TIMER:
        if (wParam == kTimer1)
            handlers_.Timer1_Timer();
        return 0;
    case WM_CLOSE:
        // The program never runs on without a visible window.
        handlers_.cmdOK_Click();
        return 0;
    default:
        return FormWindow::HandleMessage(message, wParam, lParam);
    }
}

} // namespace zandrel::win32
