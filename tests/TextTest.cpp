// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Text.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(Text, EveryWindows1252ByteMapsToOneCharacter)
{
    for (int b = 0; b < 256; ++b) {
        std::string out;
        AppendWindows1252AsUtf8(out, std::string(1, static_cast<char>(b)));
        ASSERT_TRUE(IsValidUtf8(out)) << b;
        EXPECT_EQ(Utf8ToUtf16(out).size(), 1u) << b;
    }
}

TEST(Text, Utf16RoundTripKeepsCharactersOutsideTheBasicPlane)
{
    const std::string text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x8E";
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide.size(), 8u);
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Text, RejectsMalformedUtf8)
{
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xC3", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    EXPECT_TRUE(IsValidUtf8("plain \xC3\xA9"));
}

} // namespace
} // namespace zandrel
