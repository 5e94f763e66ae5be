// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"

namespace zandrel::win32 {

// The run-time services only the window system can give, done the Windows way.
class Win32UiServices : public UiServices {
public:
    void MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title = std::nullopt) override;
    void AppActivate(TaskId task) override;
    [[noreturn]] void End() override;
};

} // namespace zandrel::win32
