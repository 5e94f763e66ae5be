// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackList.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/PackListControl.h"
#include "ui/FormViews.h"

#include <string>
#include <string_view>
#include <vector>

namespace zandrel::win32 {

class Program;

// The main window: the drive list, the directory list, the pack list and
// the four buttons, each event forwarded to FrmZandrel.
class FrmZandrelWindow final : public FormWindow, public ui::MainFormView, public PackList {
public:
    FrmZandrelWindow(HINSTANCE instance, Program& program);

    // Creates the window with its lists showing the working directory.
    void Build();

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

protected:
    HWND CreateSpecialControl(const ui::ControlLayout& control, int id, DWORD style) override;
    void PlaceControl(const ui::ControlLayout& control, HWND handle, const RECT& box) override;
    void OnCommand(int id, int code, HWND control) override;
    void OnClose() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnClick(const ui::ControlLayout& button) override;

private:
    void ShowDrives();
    void ShowDirectories();
    void DrawDirectoryItem(const DRAWITEMSTRUCT& item);
    int DirectoryItemHeight();

    Program& program_;
    DriveList drives_;
    DirectoryList directories_;
    HWND drive_ = nullptr;
    HWND directory_ = nullptr;
    PackListControl packs_;
    std::vector<std::string> shownDirectories_;
};

} // namespace zandrel::win32
