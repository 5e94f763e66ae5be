// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/qt/FormWindow.h"
#include "ui/FormViews.h"

namespace zandrel::qt {

// frmHelp: the instructions and their "OK".
class FrmHelpWindow final : public FormWindow, public ui::FormView {
    Q_OBJECT
public:
    explicit FrmHelpWindow(QtForms& forms);

    void Show() override { ShowWindow(); }
    void Hide() override { hide(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }

protected:
    // Closing the window gives the main window back, as "OK" does.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace zandrel::qt
