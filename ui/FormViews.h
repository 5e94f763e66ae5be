// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackList.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/Runtime.h"

#include <string>

namespace zandrel::ui {

// What a handler may do to its window; each toolkit implements these for
// the windows it builds from the layouts.
class FormView {
public:
    virtual ~FormView() = default;
    virtual void Show() = 0; // modeless, without an owner window
    virtual void Hide() = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class MainFormView : public FormView {
public:
    virtual DriveList& dlbDrive() = 0;
    virtual DirectoryList& dlbRep() = 0;
    virtual PackList& cboPack() = 0;
    virtual std::string cboPackText() const = 0;
};

class AboutFormView : public FormView {
public:
    virtual void SetOkEnabled(bool enabled) = 0;
    virtual void StopTimer() = 0;
    virtual void SetBusyPointer(bool busy) = 0;
};

// The program's one instance of each window, the help and exit windows being
// created the first time they are asked for, and the run-time services.
class Forms {
public:
    virtual ~Forms() = default;
    virtual MainFormView& frmZandrel() = 0;
    virtual FormView& frmHelp() = 0;
    virtual AboutFormView& frmAbout() = 0;
    virtual Runtime& runtime() = 0;
};

} // namespace zandrel::ui
