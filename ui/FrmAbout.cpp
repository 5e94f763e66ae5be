// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/FrmAbout.h"

namespace zandrel::ui {

void FrmAbout::Timer1_Timer()
{
    AboutFormView& about = forms_.frmAbout();
    about.SetOkEnabled(true);
    about.StopTimer();
    about.SetBusyPointer(false);
}

void FrmAbout::cmdOK_Click()
{
    forms_.runtime().ui.End();
}

} // namespace zandrel::ui
