// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FrmHelpWindow.h"

#include "ui/qt/QtForms.h"
#include "ui/EventTable.h"
#include "ui/Layout.h"

#include <QCloseEvent>

namespace zandrel::qt {

FrmHelpWindow::FrmHelpWindow(QtForms& forms)
    : FormWindow(ui::frmHelpLayout(), forms)
{
    for (const auto& binding : ui::kFrmHelpEvents) {
        const auto handler = binding.handler;
        if (binding.event == ui::Event::Click)
            connect(Control<QPushButton>(std::string(binding.control).c_str()), &QPushButton::clicked, this,
                    [this, handler] { forms_.Raise([this, handler] { (forms_.helpHandlers().*handler)(); }); });
    }
}

void FrmHelpWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    forms_.Raise([this] { forms_.helpHandlers().cmdOK_Click(); });
}

} // namespace zandrel::qt
