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

// A name is made into the toolkits' texts, and compared with the chosen text,
// straight from the catalogue's bytes: each way gives the same text, in each
// of the catalogue's encodings.
TEST(Text, BytesReadTheSameWayWhetherMadeOrCompared)
{
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        std::string utf8;
    };
    const Case cases[] = {
        {"ASCII", "Pack A", TextEncoding::Utf8, "Pack A"},
        {"Windows-1252 accents and the euro", "\xE9t\xE9 \x80", TextEncoding::Windows1252, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
        {"Windows-1252 byte left undefined", "\x81", TextEncoding::Windows1252, "\xC2\x81"},
        {"UTF-8 beyond the basic plane", "a\xF0\x9F\x8F\x8E", TextEncoding::Utf8, "a\xF0\x9F\x8F\x8E"},
        {"ill-formed bytes repaired one by one", "\xC3\xA9\xE2\x82 x\xFF", TextEncoding::Utf8Repaired,
            "\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD x\xEF\xBF\xBD"},
        {"empty", "", TextEncoding::Windows1252, ""},
    };
    for (const Case& c : cases) {
        std::string made = "x";
        AppendAsUtf8(made, c.bytes, c.encoding);
        EXPECT_EQ(made, "x" + c.utf8) << c.what;
        EXPECT_TRUE(EqualsAsUtf8(c.bytes, c.encoding, c.utf8)) << c.what;
        std::u16string wide(c.bytes.size(), u'\0');
        wide.resize(WriteUtf16(c.bytes, c.encoding, wide.data()));
        EXPECT_EQ(wide, Utf8ToUtf16(c.utf8)) << c.what;
        // Not equal to a text one character shorter or longer, or with its
        // last byte changed: the comparison reads to both ends.
        if (!c.utf8.empty()) {
            EXPECT_FALSE(EqualsAsUtf8(c.bytes, c.encoding, c.utf8.substr(0, c.utf8.size() - 1))) << c.what;
            std::string changed = c.utf8;
            changed.back() = static_cast<char>(changed.back() ^ 1);
            EXPECT_FALSE(EqualsAsUtf8(c.bytes, c.encoding, changed)) << c.what;
        }
        EXPECT_FALSE(EqualsAsUtf8(c.bytes, c.encoding, c.utf8 + "a")) << c.what;
    }
}

} // namespace
} // namespace zandrel
