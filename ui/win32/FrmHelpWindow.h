// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/win32/FormWindow.h"
#include "ui/FormViews.h"
#include "ui/FrmHelp.h"

namespace zandrel::win32 {

// The help window: its text and its "OK" button, which hands the main
// window back.
class FrmHelpWindow final : public FormWindow, public ui::FormView {
public:
    FrmHelpWindow(HINSTANCE instance, UiServices& ui, ui::FrmHelp& handlers);
    ~FrmHelpWindow();
    void Build();

    void Show() override { ShowForm(); }
    void Hide() override { HideForm(); }
    void SetEnabled(bool enabled) override { EnableForm(enabled); }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    ui::FrmHelp& handlers_;
    HWND ok_ = nullptr;
};

} // namespace zandrel::win32
