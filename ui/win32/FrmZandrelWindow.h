// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackList.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "ui/win32/DirectoryListControl.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/PackListControl.h"
#include "ui/FormViews.h"
#include "ui/FrmZandrel.h"

#include <string>
#include <string_view>

namespace zandrel::win32 {

// The main window: the drive list, the directory list, the pack list and
// the four buttons, each event handed to FrmZandrel.
class FrmZandrelWindow final : public FormWindow, public ui::MainFormView, public PackList, DriveListWatcher, DirectoryListWatcher {
public:
    FrmZandrelWindow(HINSTANCE instance, UiServices& ui, ui::FrmZandrel& handlers);
    ~FrmZandrelWindow();

    // Creates the window with its lists showing the working directory.
    void Build();
    // Raises the load event through the window's procedure.
    void Load();

    // MainFormView
    void Show() override { ShowForm(); }
    void Hide() override { HideForm(); }
    void SetEnabled(bool enabled) override { EnableForm(enabled); }
    DriveList& dlbDrive() override { return drives_; }
    DirectoryList& dlbRep() override { return directories_; }
    PackList& cboPack() override { return *this; }
    std::string cboPackText() const override { return packs_.Text(); }

    // PackList
    void AddItems(PackNames names) override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND CreateSpecialControl(const ui::ControlLayout& control, int id, DWORD style) override;
    void PlaceControl(const ui::ControlLayout& control, HWND handle, const RECT& box) override;
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnClose();
    // The lists' news.
    void ShowCurrentDrive() override;
    void DriveChanged() override { handlers_.dlbDrive_Change(); }
    void ShowDirectories() override { directory_.Show(); }
    void DrawDrive(const DRAWITEMSTRUCT& item);

    ui::FrmZandrel& handlers_;
    DriveList drives_;
    DirectoryList directories_;
    HWND drive_ = nullptr;
    DirectoryListControl directory_{directories_};
    PackListControl packs_;
    HWND install_ = nullptr, launch_ = nullptr, help_ = nullptr, quit_ = nullptr;
};

} // namespace zandrel::win32
