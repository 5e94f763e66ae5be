// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CurrentRecord.h"
#include "ui/FormViews.h"

#include <cstdint>
#include <string>

namespace zandrel::ui {

// The main window's event handlers and its form-level variables.
class FrmZandrel {
public:
    explicit FrmZandrel(Forms& forms) : forms_(forms) {}

    void Form_Load();
    void dlbDrive_Change();
    void cboPack_KeyPress(std::uint16_t& keyAscii);
    void cmdInstall_Click();
    void cmdLaunch_Click();
    void cmdAide_Click();
    void cmdQuit_Click();
    void Form_Unload(int& cancel);

    // The current-record slot: varPackFile and varPackName.
    CurrentRecord currentRecord;
    std::string strLastDrive;

private:
    MainFormView& view() { return forms_.frmZandrel(); }
    Forms& forms_;
};

} // namespace zandrel::ui
