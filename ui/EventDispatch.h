// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/RuntimeError.h"
#include "platform/UiServices.h"

#include <exception>
#include <utility>

namespace zandrel::ui {

// Every event reaches its handler through here. An error the handler does not
// trap itself is shown with its text, and the program goes on with the next
// event: it never takes the program down.
template <typename Handler>
void Dispatch(UiServices& ui, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception&) {
        try {
            ui.MsgBox(CurrentError().Text(), vbCritical);
        } catch (...) {
        }
    }
}

} // namespace zandrel::ui
