// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/FrmHelp.h"

namespace zandrel::ui {

void FrmHelp::cmdOK_Click()
{
    forms_.frmZandrel().SetEnabled(true);
    forms_.frmHelp().Hide();
}

} // namespace zandrel::ui
