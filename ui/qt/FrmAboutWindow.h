// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/qt/FormWindow.h"
#include "ui/FormViews.h"

class QTimer;

namespace zandrel::qt {

// frmAbout: the farewell, whose "Quitter" wakes up after Timer1's one tick.
class FrmAboutWindow final : public FormWindow, public ui::AboutFormView {
    Q_OBJECT
public:
    explicit FrmAboutWindow(QtForms& forms);

    void Show() override { ShowWindow(); }
    void Hide() override { hide(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }

    void SetOkEnabled(bool enabled) override;
    void StopTimer() override;
    void SetBusyPointer(bool busy) override;

protected:
    // Closing the window ends the program, as "Quitter" does.
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* ok_;
    QTimer* timer_;
};

} // namespace zandrel::qt
