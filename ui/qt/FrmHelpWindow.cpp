// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FrmHelpWindow.h"

#include "ui/qt/QtForms.h"
#include "ui/Layout.h"

#include <QCloseEvent>

namespace zandrel::qt {

// Passes both the OK button and the closing of the window to the same help handler, through
// forms_.Dispatch.
FrmHelpWindow::FrmHelpWindow(QtForms& forms)
    : FormWindow(ui::frmHelpLayout(), forms)
{
    connect(Control<QPushButton>("cmdOK"), &QPushButton::clicked, this,
            [this] { forms_.Dispatch([this] { forms_.helpHandlers().cmdOK_Click(); }); });
}

void FrmHelpWindow::closeEvent(QCloseEvent* event)
{
    // Ignored so that the window stays until the handler acts.
    event->ignore();
    forms_.Dispatch([this] { forms_.helpHandlers().cmdOK_Click(); });
}

} // namespace zandrel::qt
