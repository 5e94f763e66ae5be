// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/Drives.h"
#include "platform/InputFile.h"
#include "platform/Runtime.h"
#include "ui/EventDispatch.h"
#include "ui/FormViews.h"
#include "ui/FrmAbout.h"
#include "ui/FrmHelp.h"
#include "ui/FrmZandrel.h"
#include "ui/qt/QtUiServices.h"

#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace zandrel::qt {

class FrmZandrelWindow;
class FrmHelpWindow;
class FrmAboutWindow;

// The program's three windows on Qt, each with its handlers: the main window
// exists from the start, the help and exit windows from their first use.
class QtForms final : public ui::Forms {
public:
    QtForms(QtUiServices& ui, std::vector<DriveInfo> drives);
    ~QtForms() override;
    QtForms(const QtForms&) = delete;
    QtForms& operator=(const QtForms&) = delete;

    // Form_Load runs before the window shows, so its box comes first.
    void Start();

    ui::MainFormView& frmZandrel() override;
    ui::FormView& frmHelp() override;
    ui::AboutFormView& frmAbout() override;
    Runtime& runtime() override { return runtime_; }

    ui::FrmZandrel& zandrelHandlers() noexcept { return zandrel_; }
    ui::FrmHelp& helpHandlers() noexcept { return help_; }
    ui::FrmAbout& aboutHandlers() noexcept { return about_; }

    // Every slot of the windows runs its handler through here, so nothing a
    // handler throws unwinds through Qt.
    template <typename Handler>
    void Dispatch(Handler&& handler)
    {
        ui::Dispatch(ui_, std::forward<Handler>(handler));
    }

    // The main window goes once its close is over.
    void MainWindowClosed();

    // The help window while it is up (the main window is locked then), else
    // the main window, else the exit window; nullptr while none is showing.
    QWidget* ShowingWindow() const;

private:
    FrmZandrelWindow& CreateMainWindow();

    QtUiServices& ui_;
    InputFile file1_;
    Runtime runtime_{ui_, file1_};
    std::vector<DriveInfo> drives_;
    ui::FrmZandrel zandrel_{*this};
    ui::FrmHelp help_{*this};
    ui::FrmAbout about_{*this};
    QPointer<FrmZandrelWindow> main_;
    QPointer<FrmHelpWindow> helpWindow_;
    QPointer<FrmAboutWindow> aboutWindow_;
};

} // namespace zandrel::qt
