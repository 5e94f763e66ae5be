// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackList.h"

#include <string>
#include <vector>

namespace zandrel::test {

// A pack list that remembers its entries, as UTF-8, and how they arrived.
class RecordingPackList : public PackList {
public:
    void AddItems(PackNames names) override
    {
        ++batches;
        for (std::size_t i = 0; i < names.size(); ++i)
            items.push_back(names.Utf8(i));
    }

    std::vector<std::string> items;
    int batches = 0;
};

} // namespace zandrel::test
