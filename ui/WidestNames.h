// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackNames.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace zandrel::ui {

// The pack list's open list is as wide as its widest name. Measuring each
// of a million names with the toolkit would hold up the window for seconds,
// so every name is first given the sum of its characters' advances, each
// character measured once; the toolkit then measures exactly only the few
// names with the largest sums, among which the widest one is (kerning and
// shaping move a name's width by a few pixels at most).
//
// advance: the width of one character in the list's font. Returns the
// indexes of at most `count` names, the largest sums first, equal sums in
// file order.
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
