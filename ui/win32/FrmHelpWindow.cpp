// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FrmHelpWindow.h"

#include "ui/win32/Program.h"
#include "ui/EventTable.h"
#include "ui/Layout.h"

namespace zandrel::win32 {

FrmHelpWindow::FrmHelpWindow(HINSTANCE instance, Program& program)
    : FormWindow(instance, ui::frmHelpLayout())
    , program_(program)
{
}

void FrmHelpWindow::OnClose()
{
    // Closing it from the title bar must never leave the main window locked.
    program_.Dispatch([&] { program_.frmHelpHandlers.cmdOK_Click(); });
}

void FrmHelpWindow::OnClick(const ui::ControlLayout& button)
{
    if (const auto handler = ui::HandlerOf(ui::kFrmHelpEvents, button.name, ui::Event::Click))
        program_.Dispatch([&] { (program_.frmHelpHandlers.*handler)(); });
}

} // namespace zandrel::win32
