// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"

#include <optional>
#include <string_view>

namespace zandrel {

// The window style the game is started with.
enum ShellWindowStyle : int {
    vbMinimizedFocus = 2,
};

// Starts a program (a path as GamePath makes them) and returns its task id at
// once, without waiting for it. The whole path names the program, blanks and
// all: it is never split and never handed to a shell, and no arguments follow
// it. Raises 53 when there is no such file and another error (never 5) when
// it cannot be started.
TaskId Shell(std::string_view program, int windowStyle);

// The exit status of a task that Shell started, once it has ended; nothing
// while it runs. A Linux program killed by a signal ends with 128 plus the
// signal's number, as a shell reports it.
std::optional<int> TaskExitStatus(TaskId task);

} // namespace zandrel
