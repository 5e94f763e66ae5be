// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/FrmAbout.h"
#include "ui/FrmHelp.h"
#include "ui/FrmZandrel.h"

#include <cstddef>
#include <string_view>

namespace zandrel::ui {

// The events of a window's controls that carry nothing but themselves. The
// pack list's key press, the main window's unload and the drive list's
// change carry values, and each toolkit raises them where it has them.
enum class Event { Click, Timer };

template <typename Handlers>
using Handler = void (Handlers::*)();

// Which handler a control's event runs: one table per window, read by both
// toolkits, so a control is wired to its handler in one place only.
template <typename Handlers>
struct EventBinding {
    std::string_view control; // its name in the window's layout
    Event event;
    Handler<Handlers> handler;
};

inline constexpr EventBinding<FrmZandrel> kFrmZandrelEvents[] = {
    {"cmdInstall", Event::Click, &FrmZandrel::cmdInstall_Click},
    {"cmdLaunch", Event::Click, &FrmZandrel::cmdLaunch_Click},
    {"cmdAide", Event::Click, &FrmZandrel::cmdAide_Click},
    {"cmdQuit", Event::Click, &FrmZandrel::cmdQuit_Click},
};

inline constexpr EventBinding<FrmHelp> kFrmHelpEvents[] = {
    {"cmdOK", Event::Click, &FrmHelp::cmdOK_Click},
};

inline constexpr EventBinding<FrmAbout> kFrmAboutEvents[] = {
    {"cmdOK", Event::Click, &FrmAbout::cmdOK_Click},
    {"Timer1", Event::Timer, &FrmAbout::Timer1_Timer},
};

// The handler a control's event runs, or null when it runs none.
template <typename Handlers, std::size_t N>
constexpr Handler<Handlers> HandlerOf(const EventBinding<Handlers> (&table)[N], std::string_view control, Event event)
{
    for (const EventBinding<Handlers>& binding : table)
        if (binding.control == control && binding.event == event)
            return binding.handler;
    return nullptr;
}

} // namespace zandrel::ui
