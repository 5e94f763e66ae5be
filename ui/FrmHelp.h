// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/FormViews.h"

namespace zandrel::ui {

// The help window's handler. Closing the window from its title bar must do
// what "OK" does, so the toolkit calls cmdOK_Click then too.
class FrmHelp {
public:
    explicit FrmHelp(Forms& forms) : forms_(forms) {}
    void cmdOK_Click();

private:
    Forms& forms_;
};

} // namespace zandrel::ui
