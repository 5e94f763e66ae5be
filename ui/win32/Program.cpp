// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/Program.h"

#include "platform/RuntimeError.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/FrmAboutWindow.h"
#include "ui/win32/FrmHelpWindow.h"

#include <commctrl.h>

namespace zandrel::win32 {

Program::Program(HINSTANCE instance)
    : instance_(instance)
    , main_(instance, *this)
{
    services_.showingWindow = [this] { return ShowingWindow(); };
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

Program::~Program() = default;

// A window that cannot be made raises its error in the handler that asked
// for it, where ui::Dispatch shows it; the form is kept only once it has
// its window, so that the next request tries again. "&Aide" thus never
// locks the main window without a help window to give it back.
ui::FormView& Program::frmHelp()
{
    if (!help_) {
        auto help = std::make_unique<FrmHelpWindow>(instance_, *this);
        help->Create();
        help_ = std::move(help);
    }
    return *help_;
}

ui::AboutFormView& Program::frmAbout()
{
    if (!about_) {
        auto about = std::make_unique<FrmAboutWindow>(instance_, *this);
        about->Build();
        about_ = std::move(about);
    }
    return *about_;
}

int Program::Run()
{
    // Without its main window the program has nothing to show: it says why
    // and ends.
    try {
        main_.Build();
    } catch (const std::exception&) {
        try {
            services_.MsgBox(CurrentError().Text(), vbCritical);
        } catch (...) {
        }
        return 1;
    }
    Dispatch([&] { frmZandrelHandlers.Form_Load(); });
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
