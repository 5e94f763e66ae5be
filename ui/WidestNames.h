// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackNames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace zandrel::ui {

// The few names the widest is among, the largest sums of their characters'
// advances first: measuring a million names with the toolkit would hold the
// window up for seconds, and kerning moves a name's width by a few pixels.
inline std::vector<std::size_t> WidestNames(const PackNames& names, const std::function<int(char32_t)>& advance,
    std::size_t count = 8)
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
    // The widest so far, the narrowest of them first (a min-heap).
    std::vector<std::pair<long long, std::size_t>> widest;
    auto narrower = [](const auto& a, const auto& b) { return a.first > b.first; };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        long long sum = 0;
        for (std::size_t k = 0; k < name.size();) {
            // The names are well-formed UTF-8, as the catalogue reader makes them.
            const auto b = static_cast<unsigned char>(name[k]);
            const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? b : static_cast<char32_t>(b & (0x7F >> length));
            for (int j = 1; j < length && k + static_cast<std::size_t>(j) < name.size(); ++j)
                c = (c << 6) | static_cast<char32_t>(static_cast<unsigned char>(name[k + static_cast<std::size_t>(j)]) & 0x3F);
            k += static_cast<std::size_t>(length);
            sum += width(c);
        }
        if (widest.size() < count) {
            widest.emplace_back(sum, i);
            std::push_heap(widest.begin(), widest.end(), narrower);
        } else if (count > 0 && sum > widest.front().first) {
            std::pop_heap(widest.begin(), widest.end(), narrower);
            widest.back() = {sum, i};
            std::push_heap(widest.begin(), widest.end(), narrower);
        }
    }
    std::sort_heap(widest.begin(), widest.end(), narrower);
    std::vector<std::size_t> indexes;
    for (const auto& entry : widest)
        indexes.push_back(entry.second);
    return indexes;
}

} // namespace zandrel::ui
