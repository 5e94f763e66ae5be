// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"

#include <windows.h>

namespace zandrel::win32 {

class Program;

// The run-time services only the window system can give, done the Windows way.
class Win32UiServices : public UiServices {
public:
    // A box is owned by the program's window that is showing, so that no
    // input reaches it until the box is dismissed, whichever program is in
    // front; with no window showing (before the main window first shows)
    // it disables every window of the thread instead.
    void MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title) override;
    using UiServices::MsgBox;
    void AppActivate(TaskId task) override;
    [[noreturn]] void End() override;

    // The program whose showing window owns the boxes; none before it exists.
    const Program* program = nullptr;
};

} // namespace zandrel::win32
