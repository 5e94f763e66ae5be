// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/FormViews.h"

namespace zandrel::ui {

// The exit window's handlers. Closing the window from its title bar ends the
// program as "Quitter" does, so the toolkit calls cmdOK_Click then too.
class FrmAbout {
public:
    explicit FrmAbout(Forms& forms) : forms_(forms) {}
    void Timer1_Timer();
    void cmdOK_Click();

private:
    Forms& forms_;
};

} // namespace zandrel::ui
