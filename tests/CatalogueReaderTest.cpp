// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/CatalogueReader.h"
#include "platform/RuntimeError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

namespace zandrel {
namespace {

// Every field of the text, and "<62>" where a read ran past the end. Each
// field is also found again from where it begins alone, as the pack list
// finds its names, and must be the same field.
std::vector<std::string> Fields(std::string bytes)
{
    // Two readers go through the same text in step: one gives the decoded text of each field, the
    // other only its place.
    CatalogueReader reader{FileBytes(bytes)};
    CatalogueReader skipping{FileBytes(bytes)};
    std::vector<std::string> fields;
    while (!reader.AtEnd()) {
        // A read that returned without setting the field would show this word in the comparison.
        std::string field = "untouched";
        try {
            test::ReadField(reader, field);
        } catch (const RuntimeError& e) {
            // The error takes the place of the field, so a case can expect both the fields before
            // it and the number, as in "a", "b", "<62>".
            fields.push_back("<" + std::to_string(e.Number()) + ">");
            break;
        }
        const CatalogueReader::Field where = skipping.NextField();
        const CatalogueReader::Field again = CatalogueReader::FieldAt(skipping.Text(), where.start);
        EXPECT_EQ(std::pair(again.from, again.to), std::pair(where.from, where.to)) << "field " << fields.size();
        // Ties the two readers together: the place found by NextField must hold the very text that
        // ReadField gave. A reader one field ahead would fail here.
        EXPECT_TRUE(skipping.FieldEquals(where, field)) << "field " << fields.size();
        fields.push_back(field);
    }
    return fields;
}

// One text and the fields expected from it. GoogleTest finds PrintTo by its argument and prints
// the name instead of the raw bytes of the struct.
struct FieldCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> fields;
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

class CatalogueFields : public testing::TestWithParam<FieldCase> {};

TEST_P(CatalogueFields, ReadAsSequentialInputReadsThemAsUtf8)
{
    EXPECT_EQ(Fields(GetParam().bytes), GetParam().fields);
}

// The ends of the text are the subtle rows. In CommaAtTheVeryEnd the comma closes "a" and leaves
// nothing, so AtEnd stops the loop and no empty field follows. In OnlyBlanksLeft three blanks
// remain, AtEnd is still false, and the next read raises 62. A comma followed by a line end, as in
// EmptySecondField, does give an empty field.
const FieldCase kFieldCases[] = {
    {"EmptyFile", "", {}},
    {"QuotedRecord", "\"a.bfa\",\"Pack A\"\r\n", {"a.bfa", "Pack A"}},
    {"NoFinalLineEnd", "\"a\",\"b\"", {"a", "b"}},
    {"BlanksBeforeAndAfterFields", " \t \"a\" ,   \"b\"  \r\n", {"a", "b"}},
    {"BlanksInsideQuotesKept", "\"  a \",\" b\"\r\n", {"  a ", " b"}},
    {"CommaInsideQuotes", "\"a\",\"Rallye, groupe B\"\r\n", {"a", "Rallye, groupe B"}},
    {"RecordOverTwoLines", "\"a\"\r\n\"b\"\r\n", {"a", "b"}},
    {"EmptySecondField", "\"a\",\r\n\"c\",\"d\"\r\n", {"a", "", "c", "d"}},
    {"TwoCommasInARow", "\"a\",,\"c\"\r\n", {"a", "", "c"}},
    {"BlankLineIsOneEmptyField", "\"a\",\"b\"\r\n\r\n\"c\",\"d\"\r\n", {"a", "b", "", "c", "d"}},
    {"LineFeedOnly", "\"a\",\"b\"\n\"c\",\"d\"\n", {"a", "b", "c", "d"}},
    {"CarriageReturnOnly", "\"a\",\"b\"\r\"c\",\"d\"\r", {"a", "b", "c", "d"}},
    {"UnquotedFieldsTrimmedAtTheEnd", "a.bfa ,  Pack B  \r\n", {"a.bfa", "Pack B"}},
    {"UnquotedFieldsKeptAsWritten", "007,#2020-01-01#\r\n1e3,True\r\n", {"007", "#2020-01-01#", "1e3", "True"}},
    {"TextAfterClosingQuoteStartsNextField", "\"a\"b,c\r\n", {"a", "b", "c"}},
    {"UnclosedQuoteRunsToTheEnd", "\"a\",\"b, c\r\nd", {"a", "b, c\r\nd"}},
    {"CtrlZEndsTheFile", "\"a\",\"b\"\r\n\x1A\"junk\",\"x\"", {"a", "b"}},
    {"CommaAtTheVeryEnd", "\"a\",", {"a"}},
    {"OnlyBlanksLeft", "\"a\",\"b\"\r\n   ", {"a", "b", "<62>"}},
};

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within its suite.
INSTANTIATE_TEST_SUITE_P(Syntax, CatalogueFields, testing::ValuesIn(kFieldCases),
    [](const auto& row) { return std::string(row.param.name); });

// The encoding is chosen for the whole text, not field by field. In InvalidUtf8IsWindows1252 the
// lone E9 of the second field is not UTF-8, so the C3 A9 of the first is read as two Windows-1252
// characters and comes out as four bytes. After a byte order mark the text stays UTF-8, and the
// stray 8F becomes U+FFFD (EF BF BD).
const FieldCase kEncodingCases[] = {
    {"Windows1252Accents", "\"\xE9t\xE9.bfa\",\"Voitures d'\xE9poque\"", {"\xC3\xA9t\xC3\xA9.bfa", "Voitures d'\xC3\xA9poque"}},
    {"Windows1252HighControls", "\"\x80\x81\x8D\x9F\",\"\xFF\"", {"\xE2\x82\xAC\xC2\x81\xC2\x8D\xC5\xB8", "\xC3\xBF"}},
    {"Utf8WithoutMark", "\"a\",\"Voitures d'\xC3\xA9poque\"\n", {"a", "Voitures d'\xC3\xA9poque"}},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF\"a\",\"b\"\r\n", {"a", "b"}},
    {"IllFormedBytesAfterByteOrderMark", "\xEF\xBB\xBF\"\xC3\xA9\x8F\",\"b\"", {"\xC3\xA9\xEF\xBF\xBD", "b"}},
    {"InvalidUtf8IsWindows1252", "\"\xC3\xA9\",\"\xE9\"", {"\xC3\x83\xC2\xA9", "\xC3\xA9"}},
};

INSTANTIATE_TEST_SUITE_P(Encoding, CatalogueFields, testing::ValuesIn(kEncodingCases),
    [](const auto& row) { return std::string(row.param.name); });

// Where each field lies, read one at a time with NextField, or in batches of
// batch with NextFields and the rest with NextField, as a load reads them;
// a read past the end is {0, 0, 62}.
std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> Places(const std::string& bytes, std::size_t batch)
{
    CatalogueReader reader{FileBytes(bytes)};
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> places;
    std::vector<CatalogueReader::Field> fields(batch);
    while (!reader.AtEnd()) {
        // A batch of 0 never calls NextFields, so every field comes from NextField: that is the
        // list the other sizes are compared with.
        const std::size_t got = batch == 0 ? 0 : reader.NextFields(fields.data(), batch);
        for (std::size_t i = 0; i < got; ++i)
            places.emplace_back(fields[i].from, fields[i].to, fields[i].start);
        // A batch may give nothing while text is left. NextField then takes one field, or raises,
        // so each pass moves on, and the next pass tries a batch again.
        if (got != 0)
            continue;
        try {
            const CatalogueReader::Field field = reader.NextField();
            places.emplace_back(field.from, field.to, field.start);
        } catch (const RuntimeError& e) {
            places.emplace_back(0, 0, e.Number());
            break;
        }
    }
    return places;
}

// Only input: the expected places come from NextField itself, so a row says what the text looks
// like and not how it is split.
struct BatchCase {
    const char* name;
    std::string record; // repeated past several blocks of 64 bytes
    std::string tail;   // after the repeats
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class CatalogueBatches : public testing::TestWithParam<BatchCase> {};

// Read in batches, the fields are the same as read one at a time, wherever
// they fall against the blocks the batch reads (each shift of the text).
TEST_P(CatalogueBatches, GiveTheFieldsNextFieldGives)
{
    // The leading blanks push the same text along by one byte each time, so over 64 shifts a given
    // quote or separator falls at every position of a 64-byte block.
    for (std::size_t shift = 0; shift < 64; ++shift) {
        std::string bytes = std::string(shift, ' ') + "\"x\",\"y\"\r\n";
        // At 400 bytes or more the text covers over six blocks, so fields also cross from one
        // block into the next.
        while (bytes.size() < 400)
            bytes += GetParam().record;
        bytes += GetParam().tail;
        const auto expected = Places(bytes, 0);
        // The opening record gives two fields by itself. A third shows that the case's own record
        // was read too, so the comparison is not of the opening alone.
        ASSERT_GT(expected.size(), 2u);
        // One field at a time stops after each field, three cuts two-field records at changing
        // points, and 256 has room for more fields than these texts hold.
        for (const std::size_t batch : {1u, 3u, 256u})
            ASSERT_EQ(Places(bytes, batch), expected) << "shift " << shift << ", batches of " << batch;
    }
}

// The tail follows the last repeat, for what can happen only once: a quote never closed, a Ctrl-Z
// inside quotes with a run of quotes behind it, or blanks with no field after them.
const BatchCase kBatchCases[] = {
    {"QuotedRecords", "\"Pack0000001.bfa\",\"Pack de voitures n\xB0 0000001\"\r\n", ""},
    {"BlanksAroundSeparators", " \"a.bfa\" \t,  \"b\" \r\n\t", ""},
    {"LoneLineFeedsAndCarriageReturns", "\"a\",\"b\"\n\"c\"\r\"d\",", "\"e\""},
    {"CarriageReturnBlankLineFeed", "\"a\"\r \n\"b\"\r\r\n", ""},
    {"EmptyFieldsBetweenQuotedOnes", "\"a\",,\"b\"\r\n\r\n,\"c\"", ""},
    {"CommaAtLineEnd", "\"a\",\"b\",\n\"c\",\r\n", ""},
    {"QuotesSideBySide", "\"a\"\"b\"\"\"", ""},
    {"TextAfterClosingQuote", "\"a\"b c ,\"d\" e\r\n", ""},
    {"BareFields", "a.bfa , Pack A\t\r\n", ""},
    {"LongFields", "\"" + std::string(150, 'n') + "\",\"" + std::string(70, 'm') + "\" \r\n", ""},
    {"LongBlanks", "\"a\"" + std::string(90, ' ') + ",\"b\"\r\n", ""},
    {"QuoteLeftOpen", "\"a\",\"b\"\r\n", "\"unclosed, " + std::string(100, 'z')},
    {"CtrlZEndsTheText", "\"a\",\"b\"\r\n", "\"c\",\"d\x1A\",\"e\"\r\n" + std::string(100, '"')},
    {"BlanksAtTheEnd", "\"a\",\"b\"\r\n", "\"c\",   "},
};

INSTANTIATE_TEST_SUITE_P(Batches, CatalogueBatches, testing::ValuesIn(kBatchCases),
    [](const testing::TestParamInfo<BatchCase>& param) { return std::string(param.param.name); });

// Reading the last field also takes its CR LF. If the line end were left behind, a loop on AtEnd
// would go round once more and find a field that is not there.
TEST(CatalogueReader, LineEndClosingTheLastRecordLeavesTheFileAtItsEnd)
{
    CatalogueReader reader{FileBytes(std::string_view("\"a\",\"b\"\r\n"))};
    std::string first, second;
    test::ReadField(reader, first);
    EXPECT_FALSE(reader.AtEnd());
    test::ReadField(reader, second);
    EXPECT_TRUE(reader.AtEnd());
}

} // namespace
} // namespace zandrel
