// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The windows' event tables against their layouts: both toolkits wire every
// control through them, so a name that matches no control, or a button that
// no entry wires, would be a dead control in both programs at once.

#include "ui/EventTable.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zandrel::ui {
namespace {

template <typename Handlers, std::size_t N>
void ExpectTableMatchesLayout(const FormLayout& layout, const EventBinding<Handlers> (&table)[N])
{
    std::set<std::string> clicked;
    for (const EventBinding<Handlers>& binding : table) {
        const ControlLayout* control = layout.Find(binding.control);
        ASSERT_NE(control, nullptr) << layout.name << " has no control " << binding.control;
        const ControlKind expected = binding.event == Event::Click ? ControlKind::CommandButton : ControlKind::Timer;
        EXPECT_EQ(control->kind, expected) << binding.control;
        EXPECT_NE(binding.handler, nullptr) << binding.control;
        EXPECT_EQ(HandlerOf(table, binding.control, binding.event), binding.handler) << binding.control;
        if (binding.event == Event::Click) {
            EXPECT_TRUE(clicked.insert(std::string(binding.control)).second) << binding.control << " wired twice";
        }
    }
    for (const ControlLayout& control : layout.controls) {
        if (control.kind == ControlKind::CommandButton) {
            EXPECT_EQ(clicked.count(std::string(control.name)), 1u) << "no handler for " << control.name;
        }
        if (control.kind == ControlKind::Timer) {
            EXPECT_NE(HandlerOf(table, control.name, Event::Timer), nullptr) << "no handler for " << control.name;
        }
    }
}

TEST(EventTable, EveryButtonAndTimerOfEachWindowRunsOneHandler)
{
    ExpectTableMatchesLayout(frmZandrelLayout(), kFrmZandrelEvents);
    ExpectTableMatchesLayout(frmHelpLayout(), kFrmHelpEvents);
    ExpectTableMatchesLayout(frmAboutLayout(), kFrmAboutEvents);
}

TEST(EventTable, AnEventNoEntryNamesRunsNothing)
{
    EXPECT_EQ(HandlerOf(kFrmZandrelEvents, "cboPack", Event::Click), nullptr);
    EXPECT_EQ(HandlerOf(kFrmAboutEvents, "cmdOK", Event::Timer), nullptr);
    EXPECT_EQ(HandlerOf(kFrmHelpEvents, "cmdok", Event::Click), nullptr);
}

} // namespace
} // namespace zandrel::ui
