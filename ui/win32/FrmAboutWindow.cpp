// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FrmAboutWindow.h"

#include "ui/win32/Program.h"
#include "ui/EventTable.h"
#include "ui/Layout.h"

namespace zandrel::win32 {
namespace {

constexpr UINT_PTR kTimer1 = 1;

} // namespace

FrmAboutWindow::FrmAboutWindow(HINSTANCE instance, Program& program)
    : FormWindow(instance, ui::frmAboutLayout())
    , program_(program)
{
}

void FrmAboutWindow::Build()
{
    Create();
    // The timer runs from the window's creation.
    if (const ui::ControlLayout* timer = Layout().Find("Timer1"))
        ::SetTimer(Handle(), kTimer1, static_cast<UINT>(timer->interval), nullptr);
}

void FrmAboutWindow::SetOkEnabled(bool enabled)
{
    if (HWND ok = Control("cmdOK"))
        ::EnableWindow(ok, enabled ? TRUE : FALSE);
}

void FrmAboutWindow::StopTimer()
{
    if (Handle())
        ::KillTimer(Handle(), kTimer1);
}

void FrmAboutWindow::OnClose()
{
    // The program never runs on without a visible window.
    program_.Dispatch([&] { program_.frmAboutHandlers.cmdOK_Click(); });
}

void FrmAboutWindow::OnClick(const ui::ControlLayout& button)
{
    if (const auto handler = ui::HandlerOf(ui::kFrmAboutEvents, button.name, ui::Event::Click))
        program_.Dispatch([&] { (program_.frmAboutHandlers.*handler)(); });
}

bool FrmAboutWindow::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (message == WM_TIMER && wParam == kTimer1) {
        if (const auto handler = ui::HandlerOf(ui::kFrmAboutEvents, "Timer1", ui::Event::Timer))
            program_.Dispatch([&] { (program_.frmAboutHandlers.*handler)(); });
        result = 0;
        return true;
    }
    return false;
}

} // namespace zandrel::win32
