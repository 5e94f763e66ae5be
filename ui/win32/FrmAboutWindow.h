// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/win32/FormWindow.h"
#include "ui/FormViews.h"
#include "ui/FrmAbout.h"

namespace zandrel::win32 {

// The exit window: its wait, shown by the busy pointer and a disabled
// "Quitter", then the button that ends the program.
class FrmAboutWindow final : public FormWindow, public ui::AboutFormView {
public:
    FrmAboutWindow(HINSTANCE instance, UiServices& ui, ui::FrmAbout& handlers);
    ~FrmAboutWindow();

    // Creates the window and starts its timer.
    void Build();

    void Show() override { ShowForm(); }
    void Hide() override { HideForm(); }
    void SetEnabled(bool enabled) override { EnableForm(enabled); }
    void SetOkEnabled(bool enabled) override;
    void StopTimer() override;
    void SetBusyPointer(bool busy) override { FormWindow::SetBusyPointer(busy); }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    ui::FrmAbout& handlers_;
    HWND ok_ = nullptr;
};

} // namespace zandrel::win32
