// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The pack list's open list is as wide as its widest name: the names that
// may be the widest are found by their characters' advances, each character
// measured once, so that a toolkit measures only those few names exactly.
#include "ui/WidestNames.h"

#include "core/RecordScan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zandrel::ui {
namespace {

// The names as the load keeps them, from a catalogue of one record each.
PackNames Names(const std::vector<std::string>& texts)
{
    std::string catalogue;
    for (const std::string& text : texts)
        catalogue += "\"x.bfa\",\"" + text + "\"\r\n";
    CatalogueReader reader{FileBytes(catalogue)};
    CurrentRecord record;
    RecordScan scan(reader, record);
    PackNames names;
    while (scan.Next())
        names.Add(scan.Name());
    names.Keep(std::move(reader));
    return names;
}

TEST(WidestNames, WidestByTheirCharactersAdvancesFirst)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::size_t count;
        std::vector<std::size_t> expected;
    };
    const Case cases[] = {
        // 'W' is four times as wide as the other letters.
        {"a short name of wide letters before a long one", {"aaaaaaa", "WW", "aaa"}, 1, {1}},
        {"the few widest, widest first", {"a", "aaaa", "aa", "aaaaa", "aaa"}, 3, {3, 1, 4}},
        {"no more than there are", {"aa", "a"}, 8, {0, 1}},
        // Accented letters are two bytes each, counted once as characters.
        {"characters, not bytes", {"\xC3\xA9\xC3\xA9\xC3\xA9", "aaaa"}, 1, {1}},
        {"an empty name", {"", "a"}, 2, {1, 0}},
        {"none", {}, 4, {}},
    };
    for (const Case& c : cases) {
        const auto advance = [](char32_t ch) { return ch == U'W' ? 4 : 1; };
        EXPECT_EQ(WidestNames(Names(c.names), advance, c.count), c.expected) << c.what;
    }
}

// Each character is measured once, and each as the character it is, from
// one to four bytes of UTF-8.
TEST(WidestNames, EachCharacterMeasuredOnceAsItself)
{
    std::map<char32_t, int> asked;
    const auto advance = [&asked](char32_t ch) {
        ++asked[ch];
        return ch == U'\U0001F697' ? 50 : ch == U'\u20AC' ? 20 : ch == U'\u00E9' ? 10 : 1;
    };
    const PackNames names = Names({"\xC3\xA9t\xC3\xA9", "a\xE2\x82\xAC", "\xF0\x9F\x9A\x97", "\xC3\xA9t\xC3\xA9 bis"});
    EXPECT_EQ(WidestNames(names, advance, 4), (std::vector<std::size_t>{2, 3, 0, 1}));
    for (const auto& [ch, times] : asked)
        EXPECT_EQ(times, 1) << "U+" << std::hex << static_cast<unsigned>(ch);
    EXPECT_EQ(asked.count(U'\u00E9') + asked.count(U'\u20AC') + asked.count(U'\U0001F697'), 3u);
}

} // namespace
} // namespace zandrel::ui
