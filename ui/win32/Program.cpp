// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/Program.h"

#include "platform/RuntimeError.h"

#include <commctrl.h>

namespace zandrel::win32 {

Program::Program(HINSTANCE instance)
    : instance_(instance)
    , main_(instance, services_, frmZandrelHandlers_)
{
    services_.program = this;
}

// The windows go first, while everything they call is whole.
Program::~Program()
{
    about_.reset();
    help_.reset();
}

HWND Program::ShowingWindow() const
{
    const FormWindow* forms[] = {help_.get(), &main_, about_.get()};
    for (const FormWindow* form : forms) {
        if (form && form->Handle() && ::IsWindowVisible(form->Handle()))
            return form->Handle();
    }
    return nullptr;
}

// A window is kept only once it is built, so that the next request tries
// again: "&Aide" never locks the main window without a help window.
ui::FormView& Program::frmHelp()
{
    if (!help_) {
        auto help = std::make_unique<FrmHelpWindow>(instance_, services_, frmHelpHandlers_);
        help->Build();
        help_ = std::move(help);
    }
    return *help_;
}

ui::AboutFormView& Program::frmAbout()
{
    if (!about_) {
        auto about = std::make_unique<FrmAboutWindow>(instance_, services_, frmAboutHandlers_);
        about->Build();
        about_ = std::move(about);
    }
    return *about_;
}

int Program::Run()
{
    try {
        main_.Build();
    } catch (...) {
        // Without its main window the program has nothing to show: it says why and ends.
        try {
            services_.MsgBox(CurrentError().Text(), vbCritical);
        } catch (...) {
        }
        return 1;
    }
    main_.Load();
    main_.Show();

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (FormWindow::PreTranslate(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

int RunProgram(HINSTANCE instance)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    Program program(instance);
    return program.Run();
}

} // namespace zandrel::win32
