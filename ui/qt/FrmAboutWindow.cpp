// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FrmAboutWindow.h"

#include "ui/qt/QtForms.h"
#include "ui/Layout.h"

#include <QCloseEvent>
#include <QTimer>

namespace zandrel::qt {

// Runs the farewell window by passing its events to the about handlers through forms_.Dispatch.
// The button and the timer are looked up once, after the base constructor has created them, and
// the timer starts with construction, not with Show().
FrmAboutWindow::FrmAboutWindow(QtForms& forms)
    : FormWindow(ui::frmAboutLayout(), forms)
    , ok_(Control<QPushButton>("cmdOK"))
    , timer_(Control<QTimer>("Timer1"))
{
    connect(ok_, &QPushButton::clicked, this, [this] { forms_.Dispatch([this] { forms_.aboutHandlers().cmdOK_Click(); }); });
    connect(timer_, &QTimer::timeout, this, [this] { forms_.Dispatch([this] { forms_.aboutHandlers().Timer1_Timer(); }); });
    // The count starts with the window.
    timer_->start();
}

void FrmAboutWindow::SetOkEnabled(bool enabled)
{
    ok_->setEnabled(enabled);
}

void FrmAboutWindow::StopTimer()
{
    // The QTimer repeats by default, so ticks go on until this is called.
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
    // Qt must not close the window itself; what happens is left to the handler.
    event->ignore();
    forms_.Dispatch([this] { forms_.aboutHandlers().cmdOK_Click(); });
}

} // namespace zandrel::qt
