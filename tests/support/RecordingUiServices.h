// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/UiServices.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zandrel {

// A stand-in for the toolkit services in tests: it records every box and
// activation instead of showing anything.
class RecordingUiServices : public UiServices {
public:
    struct Box {
        std::string prompt;
        int style;
        std::string title; // what the user would see, "Zandrel" when none was passed
        bool operator==(const Box&) const = default;

        // How GoogleTest shows a box in a failure: as the user would read it.
        friend void PrintTo(const Box& box, std::ostream* os)
        {
            *os << "{title \"" << box.title << "\", style ";
            switch (box.style) {
            case vbOKOnly: *os << "vbOKOnly"; break;
            case vbCritical: *os << "vbCritical"; break;
            default: *os << box.style; break;
            }
            *os << ", text \"" << box.prompt << "\"}";
        }
    };

    using UiServices::MsgBox;
    void MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title) override
    {
        boxes.push_back({std::string(prompt), style, std::string(title.value_or(kApplicationTitle))});
        if (onMsgBox)
            onMsgBox(boxes.back());
    }

    void AppActivate(TaskId task) override
    {
        activated.push_back(task);
        if (onAppActivate)
            onAppActivate(task);
    }

    // Ends as a test can see it, where a real front end would exit.
    [[noreturn]] void End() override
    {
        ++ends;
        throw ProgramEnded{};
    }

    std::vector<Box> boxes;
    std::vector<TaskId> activated;
    int ends = 0;

    // Run while a box "is open", as the user's next action would.
    std::function<void(const Box&)> onMsgBox;
    // Decides what activation does; by default it succeeds.
    std::function<void(TaskId)> onAppActivate;
};

} // namespace zandrel
