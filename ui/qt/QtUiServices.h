// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"

#include <chrono>

namespace zandrel::qt {

class QtForms;

// The run-time services on Qt: message boxes, window activation on X11, and
// the program's end.
class QtUiServices : public UiServices {
public:
    // Over the forms' showing window, so the window manager places it there
    // (Wayland too), and modal for the whole program.
    using UiServices::MsgBox;
    void MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title) override;

    // Through _NET_WM_PID and _NET_ACTIVE_WINDOW; a program just started
    // needs a moment to map its window, hence the wait.
    void AppActivate(TaskId task) override;

    // No window is closed first, so no unload handler runs.
    [[noreturn]] void End() override;

    std::chrono::milliseconds activationWait{2000};

    // The windows the boxes stand over, set by the forms while they live.
    const QtForms* forms = nullptr;
};

} // namespace zandrel::qt
