// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/InputFile.h"
#include "platform/Runtime.h"
#include "ui/win32/FrmAboutWindow.h"
#include "ui/win32/FrmHelpWindow.h"
#include "ui/win32/FrmZandrelWindow.h"
#include "ui/win32/UiServices_win32.h"
#include "ui/FormViews.h"
#include "ui/FrmAbout.h"
#include "ui/FrmHelp.h"
#include "ui/FrmZandrel.h"

#include <windows.h>

#include <memory>

namespace zandrel::win32 {

// The program's windows, the help and exit windows made on first use, the
// run-time services, and the handlers the windows call.
class Program final : public ui::Forms {
public:
    explicit Program(HINSTANCE instance);
    ~Program() override;

    // Builds the main window, raises its load event, shows it and runs the
    // event loop until WM_QUIT; the program normally ends through End().
    int Run();

    ui::MainFormView& frmZandrel() override { return main_; }
    ui::FormView& frmHelp() override;
    ui::AboutFormView& frmAbout() override;
    Runtime& runtime() override { return runtime_; }

    // The window a message box belongs to: the help window while it is up
    // (the main window is locked then), else the main window, else the
    // exit window; nullptr while none is showing.
    HWND ShowingWindow() const;

private:

    HINSTANCE instance_;
    Win32UiServices services_;
    InputFile file1_;
    Runtime runtime_{services_, file1_};
    ui::FrmZandrel frmZandrelHandlers_{*this};
    ui::FrmHelp frmHelpHandlers_{*this};
    ui::FrmAbout frmAboutHandlers_{*this};
    FrmZandrelWindow main_;
    std::unique_ptr<FrmHelpWindow> help_;
    std::unique_ptr<FrmAboutWindow> about_;
};

int RunProgram(HINSTANCE instance);

} // namespace zandrel::win32
