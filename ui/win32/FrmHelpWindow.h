// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/win32/FormWindow.h"
#include "ui/FormViews.h"

namespace zandrel::win32 {

class Program;

// The help window: its text and its "OK" button, which hands the main
// window back.
class FrmHelpWindow final : public FormWindow, public ui::FormView {
public:
    FrmHelpWindow(HINSTANCE instance, Program& program);

    void Show() override { ShowForm(); }
    void Hide() override { HideForm(); }
    void SetEnabled(bool enabled) override { EnableForm(enabled); }

protected:
    void OnClose() override;
    void OnClick(const ui::ControlLayout& button) override;

private:
    Program& program_;
};

} // namespace zandrel::win32
