// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/QtForms.h"

#include "ui/qt/FrmAboutWindow.h"
#include "ui/qt/FrmHelpWindow.h"
#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/QtFonts.h"
#include "ui/EventDispatch.h"

#include <QApplication>

namespace zandrel::qt {

QtForms::QtForms(QtUiServices& ui, std::vector<DriveInfo> drives)
    : ui_(ui)
    , drives_(std::move(drives))
{
    ui_.showingWindow = [this] { return ShowingWindow(); };
    // Message boxes speak in the windows' font too.
    QApplication::setFont(FontFor(ui::kDialogFont));
    CreateMainWindow();
}

QtForms::~QtForms()
{
    ui_.showingWindow = nullptr;
    delete main_.data();
    delete helpWindow_.data();
    delete aboutWindow_.data();
}

QWidget* QtForms::ShowingWindow() const
{
    QWidget* const windows[] = {helpWindow_.data(), main_.data(), aboutWindow_.data()};
    for (QWidget* window : windows) {
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

FrmZandrelWindow* QtForms::mainWindow() const noexcept { return main_.data(); }
FrmHelpWindow* QtForms::helpWindow() const noexcept { return helpWindow_.data(); }
FrmAboutWindow* QtForms::aboutWindow() const noexcept { return aboutWindow_.data(); }

FrmZandrelWindow& QtForms::CreateMainWindow()
{
    main_ = new FrmZandrelWindow(*this, drives_);
    return *main_;
}

void QtForms::Start()
{
    Raise([this] { zandrel_.Form_Load(); });
    frmZandrel().Show();
}

ui::MainFormView& QtForms::frmZandrel()
{
    // A window that is asked for after it has gone is loaded afresh.
    return main_ ? *main_ : CreateMainWindow();
}

ui::FormView& QtForms::frmHelp()
{
    if (!helpWindow_)
        helpWindow_ = new FrmHelpWindow(*this);
    return *helpWindow_;
}

ui::AboutFormView& QtForms::frmAbout()
{
    if (!aboutWindow_)
        aboutWindow_ = new FrmAboutWindow(*this);
    return *aboutWindow_;
}

void QtForms::Raise(const std::function<void()>& handler)
{
    try {
        ui::Dispatch(ui_, handler);
    } catch (...) {
        // Only an end that does not leave the process (a test's) gets here:
        // the handler stopped where the program would have ended.
    }
}

void QtForms::MainWindowClosed()
{
    if (main_)
        main_->deleteLater();
}

} // namespace zandrel::qt
