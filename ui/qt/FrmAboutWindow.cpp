// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FrmAboutWindow.h"

#include "ui/qt/QtForms.h"
#include "ui/EventTable.h"
#include "ui/Layout.h"

#include <QCloseEvent>
#include <QTimer>

namespace zandrel::qt {

FrmAboutWindow::FrmAboutWindow(QtForms& forms)
    : FormWindow(ui::frmAboutLayout(), forms)
    , ok_(Control<QPushButton>("cmdOK"))
    , timer_(findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly))
{
    for (const auto& binding : ui::kFrmAboutEvents) {
        const auto handler = binding.handler;
        const auto run = [this, handler] { forms_.Raise([this, handler] { (forms_.aboutHandlers().*handler)(); }); };
        const QString name = QString::fromUtf8(binding.control.data(), static_cast<qsizetype>(binding.control.size()));
        if (binding.event == ui::Event::Click)
            connect(findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly), &QPushButton::clicked, this, run);
        else
            connect(findChild<QTimer*>(name, Qt::FindDirectChildrenOnly), &QTimer::timeout, this, run);
    }
    // The count starts with the window.
    timer_->start();
}

void FrmAboutWindow::SetOkEnabled(bool enabled)
{
    ok_->setEnabled(enabled);
}

void FrmAboutWindow::StopTimer()
{
    timer_->stop();
}

void FrmAboutWindow::SetBusyPointer(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void FrmAboutWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    forms_.Raise([this] { forms_.aboutHandlers().cmdOK_Click(); });
}

} // namespace zandrel::qt
