// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/Program.h"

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

ui::FormView& Program::frmHelp()
{
    if (!help_) {
        help_ = std::make_unique<FrmHelpWindow>(instance_, *this);
        help_->Create();
    }
    return *help_;
}

ui::AboutFormView& Program::frmAbout()
{
    if (!about_) {
        about_ = std::make_unique<FrmAboutWindow>(instance_, *this);
        about_->Build();
    }
    return *about_;
}

int Program::Run()
{
    main_.Build();
    if (!main_.Handle())
        return 1;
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
