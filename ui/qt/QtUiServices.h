// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"

#include <chrono>
#include <functional>

class QWidget;

namespace zandrel::qt {

// The run-time services on Qt: message boxes, window activation on X11, and
// the program's end.
class QtUiServices : public UiServices {
public:
    // The box's parent is the program's window that is showing, so that the
    // window manager places it over that window (Wayland too), and it is
    // modal for the whole program: no window takes input until it is
    // dismissed, whether or not the program is in front.
    void MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title = std::nullopt) override;

    // Looks for the task's top-level window through _NET_WM_PID and asks the
    // window manager to activate it (_NET_ACTIVE_WINDOW). A program just
    // started needs a moment to map its window, so this waits up to
    // activationWait for it, and no longer once the task has ended. Raises
    // error 5 when no window turns up, or when the display is not X11.
    void AppActivate(TaskId task) override;

    // Exits at once with status 0: no window is closed first, so no unload
    // handler runs.
    [[noreturn]] void End() override;

    std::chrono::milliseconds activationWait{2000};

    // Tells which of the program's windows is showing, nullptr for none.
    std::function<QWidget*()> showingWindow;
};

} // namespace zandrel::qt
