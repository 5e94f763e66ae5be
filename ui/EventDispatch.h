// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/RuntimeError.h"
#include "platform/UiServices.h"

#include <utility>

namespace zandrel::ui {

// Runs one event's handler: the toolkit's one catch-all. Whatever the
// handler does not trap itself is shown in a box and the program goes on.
template <typename Handler>
void Dispatch(UiServices& ui, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const ProgramEnded&) {
        // The handler stopped where the program ended.
    } catch (...) {
        try {
            ui.MsgBox(CurrentError().Text(), vbCritical);
        } catch (...) {
            // A box that cannot be shown leaves nothing else to tell the user with.
        }
    }
}

} // namespace zandrel::ui
