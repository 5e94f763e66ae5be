// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/QtForms.h"

#include "ui/qt/FrmAboutWindow.h"
#include "ui/qt/FrmHelpWindow.h"
#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/QtFonts.h"

#include <QApplication>

namespace zandrel::qt {

// Owns the program's windows and creates them on demand for the handlers. The main window is built
// here, the other two when first asked for. The QPointers turn null when Qt deletes a window,
// which is how the accessors know to build a new one.
QtForms::QtForms(QtUiServices& ui, std::vector<DriveInfo> drives)
    : ui_(ui)
    , drives_(std::move(drives))
{
    ui_.forms = this;
    // Message boxes speak in the windows' font too.
    QApplication::setFont(FontFor(ui::kDialogFont));
    CreateMainWindow();
}

QtForms::~QtForms()
{
    // Cleared before the windows go, so a message box raised during their destruction gets no
    // parent instead of asking this object for one.
    ui_.forms = nullptr;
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

FrmZandrelWindow& QtForms::CreateMainWindow()
{
    // The constructor takes the drives by value, so this passes a copy and a window created later
    // starts from the same list.
    main_ = new FrmZandrelWindow(*this, drives_);
    return *main_;
}

void QtForms::Start()
{
    Dispatch([this] { zandrel_.Form_Load(); });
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

void QtForms::MainWindowClosed()
{
    // Deletion waits for the event loop, and main_ stays set until then: frmZandrel() still
    // returns the closing window in the meantime.
    if (main_)
        main_->deleteLater();
}

} // namespace zandrel::qt
