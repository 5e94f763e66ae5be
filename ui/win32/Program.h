// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/InputFile.h"
#include "platform/Runtime.h"
#include "ui/win32/FrmZandrelWindow.h"
#include "ui/win32/UiServices_win32.h"
#include "ui/EventDispatch.h"
#include "ui/FormViews.h"
#include "ui/FrmAbout.h"
#include "ui/FrmHelp.h"
#include "ui/FrmZandrel.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace zandrel::win32 {

class FrmHelpWindow;
class FrmAboutWindow;

// The program's forms, each created on first use, the run-time services,
// and the handlers every window's events are forwarded to.
class Program final : public ui::Forms {
public:
    explicit Program(HINSTANCE instance);
    ~Program() override;

    // Builds the main window, raises its load event, shows it and runs the
    // event loop.
    int Run();

    ui::MainFormView& frmZandrel() override { return main_; }
    ui::FormView& frmHelp() override;
    ui::AboutFormView& frmAbout() override;
    Runtime& runtime() override { return runtime_; }

    // Every event reaches its handler through here.
    template <typename Handler>
    void Dispatch(Handler&& handler)
    {
        ui::Dispatch(services_, std::forward<Handler>(handler));
    }

    // The window a message box belongs to: the help window while it is up
    // (the main window is locked then), else the main window, else the
    // exit window; nullptr while none is showing.
    HWND ShowingWindow() const;

    ui::FrmZandrel frmZandrelHandlers{*this};
    ui::FrmHelp frmHelpHandlers{*this};
    ui::FrmAbout frmAboutHandlers{*this};

private:
    HINSTANCE instance_;
    Win32UiServices services_;
    InputFile file1_;
    Runtime runtime_{services_, file1_};
    FrmZandrelWindow main_;
    std::unique_ptr<FrmHelpWindow> help_;
    std::unique_ptr<FrmAboutWindow> about_;
};

// Creates the main window, raises its load event, shows it and runs the
// event loop. Returns only if the loop is broken from outside (WM_QUIT):
// the program normally ends through the run time's end operation.
int RunProgram(HINSTANCE instance);

} // namespace zandrel::win32
