// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackList.h"

#include <string>
#include <vector>

namespace zandrel::test {

// A pack list that remembers its entries and how they arrived.
class RecordingPackList : public PackList {
public:
    void AddItem(std::string_view text) override { items.emplace_back(text); }
    void AddItems(PackNames names) override
    {
        ++batches;
        for (std::size_t i = 0; i < names.size(); ++i)
            items.emplace_back(names[i]);
    }

    std::vector<std::string> items;
    int batches = 0;
};

} // namespace zandrel::test
