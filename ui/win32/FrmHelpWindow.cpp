// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/FrmHelpWindow.h"

#include "ui/Layout.h"

namespace zandrel::win32 {

FrmHelpWindow::FrmHelpWindow(HINSTANCE instance, UiServices& ui, ui::FrmHelp& handlers)
    : FormWindow(instance, ui, ui::frmHelpLayout())
    , handlers_(handlers)
{
}

FrmHelpWindow::~FrmHelpWindow()
{
    Destroy();
}

void FrmHelpWindow::Build()
{
    Create();
    ok_ = Control("cmdOK");
}

LRESULT FrmHelpWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (Clicked(wParam, lParam, ok_))
            handlers_.cmdOK_Click();
        return 0;
    case WM_CLOSE:
        // Closed from the title bar, it never leaves the main window locked.
        handlers_.cmdOK_Click();
        return 0;
    default:
        return FormWindow::HandleMessage(message, wParam, lParam);
    }
}

} // namespace zandrel::win32
