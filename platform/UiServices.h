// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

// The number a started program is known by (its process id).
using TaskId = std::int64_t;

// Message-box styles the program uses.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbCritical = 16,
};

// What only a window toolkit can do. Each front end implements it once.
class UiServices {
public:
    virtual ~UiServices() = default;

    // A modal box with one OK button; with no title the box shows "Zandrel".
    void MsgBox(std::string_view prompt, int style) { MsgBox(prompt, style, std::nullopt); }
    virtual void MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title) = 0;

    // Brings the task's window to the front. Raises error 5 when the task has
    // no window, and only then.
    virtual void AppActivate(TaskId task) = 0;

    // Ends the program at once, exit status 0, without any unload handler.
    // A front end that must not leave the process (a test's) throws
    // ProgramEnded instead, which only the event dispatch catches.
    [[noreturn]] virtual void End() = 0;
};

// Deliberately not a std::exception: no error trap of the program catches it.
struct ProgramEnded {};

// The title a box shows when none is passed.
inline constexpr std::string_view kApplicationTitle = "Zandrel";

} // namespace zandrel
