// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"

#include <string_view>

namespace zandrel {

// Window styles a program can be started with.
enum ShellWindowStyle : int {
    vbNormalFocus = 1,
    vbMinimizedFocus = 2,
};

// Starts a program and returns its task id at once, without waiting for it.
// The whole path names the program, blanks and all: it is never split and
// never handed to a shell, and no arguments follow it. Raises 53 when there
// is no such file and another error (never 5) when it cannot be started.
TaskId Shell(std::string_view program, int windowStyle);

} // namespace zandrel
