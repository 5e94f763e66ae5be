// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "ui/qt/FormWindow.h"
#include "ui/FormViews.h"

#include <cstdint>
#include <vector>

// Puts the main form on Qt: one window object holds the drive and directory lists and hands them,
// with the pack list, to callers of ui::MainFormView. In the other direction, list changes arrive
// through two watcher interfaces, inherited privately so that outside code cannot treat the window
// as a watcher.
class QComboBox;

namespace zandrel::qt {

class DirectoryListWidget;
class PackComboBox;
class PackListModel;

// frmZandrel: the drive, directory and pack lists and the four buttons.
class FrmZandrelWindow final : public FormWindow, public ui::MainFormView, DriveListWatcher, DirectoryListWatcher {
    Q_OBJECT
public:
    FrmZandrelWindow(QtForms& forms, std::vector<DriveInfo> drives);
    ~FrmZandrelWindow() override;

    void Show() override { ShowWindow(); }
    void Hide() override { hide(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }

    DriveList& dlbDrive() override { return drives_; }
    DirectoryList& dlbRep() override { return directories_; }
    PackList& cboPack() override;
    std::string cboPackText() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lists' news.
    void ShowCurrentDrive() override;
    void DriveChanged() override;
    void ShowDirectories() override;

    bool KeyPress(QKeyEvent* event);

    // Members are destroyed before the QWidget base deletes its children, so a child widget must
    // not touch these lists from its destructor.
    DriveList drives_;
    DirectoryList directories_;
    // These pointers have no initialisers: the constructor must set them before an event or a
    // watcher call uses them.
    QComboBox* driveCombo_;
    DirectoryListWidget* directoryWidget_;
    PackComboBox* packCombo_;
    PackListModel* packs_;
};

} // namespace zandrel::qt
