// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackNames.h"

#include <string_view>

namespace zandrel {

// The list the catalogue's pack names are appended to, as its last entries.
class PackList {
public:
    virtual ~PackList() = default;
    virtual void AddItem(std::string_view text) = 0;

    // A list that can take many entries in one go overrides this: a catalogue
    // can hold a million records.
    virtual void AddItems(PackNames names)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            AddItem(names[i]);
    }
};

} // namespace zandrel
