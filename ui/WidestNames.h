// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackNames.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace zandrel::ui {

// The few names the widest is among, the largest sums of their characters'
// advances first (equal sums in file order): measuring a million names with the toolkit would hold the
// window up for seconds, and kerning moves a name's width by a few pixels.
// advance(c) is a character's advance in the toolkit's font, called once per
// character of the basic plane.
template <typename Advance>
std::vector<std::size_t> WidestNames(const PackNames& names, const Advance& advance, std::size_t count = 8)
{
    std::vector<int> known(0x10000, -1); // the basic plane's advances, once each
    auto width = [&](char32_t c) {
        if (c >= known.size())
            return advance(c);
        int& w = known[c];
        if (w < 0)
            w = std::max(advance(c), 0);
        return w;
    };
    // The widest so far, widest first; equal sums keep the file's order.
    // They are a few: a name is put in its place by insertion.
    std::vector<std::pair<long long, std::size_t>> widest;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names.Bytes(i);
        long long sum = 0;
        for (std::size_t k = 0; k < name.size();) {
            const auto b = static_cast<unsigned char>(name[k]);
            if (b < 0x80) {
                sum += width(b); // most names are mostly ASCII
                ++k;
            } else {
                sum += width(NextCodePoint(name, k, names.Encoding()));
            }
        }
        if (widest.size() == count && (count == 0 || sum <= widest.back().first))
            continue;
        auto at = widest.end();
        while (at != widest.begin() && (at - 1)->first < sum)
            --at;
        widest.insert(at, {sum, i});
        if (widest.size() > count)
            widest.pop_back();
    }
    std::vector<std::size_t> indexes;
    for (const auto& entry : widest)
        indexes.push_back(entry.second);
    return indexes;
}

} // namespace zandrel::ui
