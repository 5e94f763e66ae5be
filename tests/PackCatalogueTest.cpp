// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackCatalogue.h"
#include "platform/RuntimeError.h"
#include "support/RecordingPackList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace zandrel {
namespace {

using test::RecordedRuntime;
using test::RecordingPackList;
using test::TemporaryFolder;

using Box = RecordingUiServices::Box;
using test::kCatalogueError;

// One row of the load table: the bytes of Pack.dat, the entries the list must then hold, and
// whether the error box must come up. Entries and failure are independent, since names read before
// a failure stay listed.
struct LoadCase {
    const char* name;
    // An empty string is not the same as none: it writes a file of zero bytes, which loads without
    // a box, while an absent file brings the box.
    std::optional<std::string> catalogue; // none: no Pack.dat at all
    std::vector<std::string> entries;
    bool failure;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
    // instead of a dump of the object's bytes.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class LoadPackListCases : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadPackListCases, ListsTheNamesInFileOrder)
{
    const LoadCase& c = GetParam();
    TemporaryFolder folder;
    if (c.catalogue)
        test::WriteFile(folder.Path() / "Pack.dat", *c.catalogue);
    RecordedRuntime run;
    RecordingPackList packs;
    CurrentRecord record;

    LoadPackList(packs, record, run.rt);

    EXPECT_EQ(packs.items, c.entries);
    EXPECT_EQ(packs.batches, 1);
    EXPECT_EQ(run.ui.boxes, c.failure ? std::vector<Box>{kCatalogueError} : std::vector<Box>{});
    EXPECT_FALSE(test::HeldOpen(folder.Path() / "Pack.dat"));

    // The load reads in bulk, but leaves the slot as reading record by record,
    // both fields in turn, leaves it, on the failure path too.
    if (c.catalogue) {
        InputFile file;
        InputFile::Read read = file.Open(kCatalogueName);
        CurrentRecord expected;
        try {
            // The end is tested before the first field of a record, not between the two. In
            // LastLineWithOneField the last pass reads c.bfa into the slot, then finds nothing for
            // the name and throws, so the expected slot is c.bfa with B left over from the record
            // before.
            while (!read.AtEnd()) {
                test::ReadField(read.Reader(), expected.varPackFile);
                test::ReadField(read.Reader(), expected.varPackName);
            }
        } catch (const RuntimeError&) {
        }
        EXPECT_EQ(record.varPackFile, expected.varPackFile);
        EXPECT_EQ(record.varPackName, expected.varPackName);
    }
}

const std::string kExample = "\"Rallye.bfa\",\"Voitures de rallye\"\r\n"
                             "\"Anciennes.bfa\",\"Voitures anciennes\"\r\n"
                             "\"Rallye2.bfa\",\"Voitures de rallye\"\r\n";

// A line end closes a field just as a comma does, so lines do not delimit records. In
// BlankLineBetweenRecords the fields are a.bfa, A, an empty one, b.bfa and B: they pair up as
// a.bfa with A, then the empty one with b.bfa, and B has no partner, which is the failure after
// two entries. A comma followed by a line end gives an empty name, but a comma followed by the end
// of the file gives a failure.
const LoadCase kLoadCases[] = {
    {"NoCatalogue", std::nullopt, {}, true},
    {"EmptyCatalogue", "", {}, false},
    {"Example", kExample, {"Voitures de rallye", "Voitures anciennes", "Voitures de rallye"}, false},
    {"LastLineWithOneField", "\"a.bfa\",\"A\"\r\n\"b.bfa\",\"B\"\r\n\"c.bfa\"\r\n", {"A", "B"}, true},
    {"SecondFieldCutOffByTheEnd", "\"a.bfa\",\"A\"\r\n\"b.bfa\",", {"A"}, true},
    {"RecordOverTwoLines", "\"a.bfa\"\r\n\"A\"\r\n", {"A"}, false},
    {"CommaInsideQuotes", "\"a.bfa\",\"Rallye, groupe B\"\r\n", {"Rallye, groupe B"}, false},
    {"EmptySecondField", "\"a.bfa\",\r\n\"b.bfa\",\"B\"\r\n", {"", "B"}, false},
    {"BlankLineBetweenRecords", "\"a.bfa\",\"A\"\r\n\r\n\"b.bfa\",\"B\"\r\n", {"A", "b.bfa"}, true},
    {"BlankLineAfterLastRecord", "\"a.bfa\",\"A\"\r\n\"b.bfa\",\"B\"\r\n\r\n", {"A", "B"}, true},
    {"NamesDifferingInCase", "\"a.bfa\",\"Rallye\"\r\n\"b.bfa\",\"RALLYE\"\r\n", {"Rallye", "RALLYE"}, false},
    {"Windows1252Accents", "\"e.bfa\",\"Voitures d'\xE9poque\"\r\n", {"Voitures d'\xC3\xA9poque"}, false},
    {"Utf8Accents", "\"e.bfa\",\"Voitures d'\xC3\xA9poque\"\n", {"Voitures d'\xC3\xA9poque"}, false},
    {"LineFeedOnly", "\"a.bfa\",\"A\"\n\"b.bfa\",\"B\"\n", {"A", "B"}, false},
};

INSTANTIATE_TEST_SUITE_P(Catalogue, LoadPackListCases, testing::ValuesIn(kLoadCases),
    [](const auto& row) { return std::string(row.param.name); });

class LoadFromSpecialFile : public testing::TestWithParam<test::SpecialFile> {};

// A pipe would wait for a writer and /dev/zero would fill the memory: both
// are refused before anything is read, so the box comes at once and the
// window then opens with an empty list.
TEST_P(LoadFromSpecialFile, IsRefusedAtOnceWithTheCatalogueMessage)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "Dossier");
    const test::ScopedSpecialFile special(GetParam(), folder.Path() / "Pack.dat", folder.Path() / "Dossier");
    if (!special.Made())
        GTEST_SKIP() << "no such file on this system";
    RecordedRuntime run;
    RecordingPackList packs;
    CurrentRecord record;
    {
        // The inner block ends the watchdog with the load. Without it a load that never returned
        // would hang the test, as no later expectation could run.
        test::Watchdog watchdog(std::chrono::seconds(20));
        LoadPackList(packs, record, run.rt);
    }
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{kCatalogueError});
    EXPECT_TRUE(packs.items.empty());
    EXPECT_FALSE(test::HeldOpen(folder.Path() / "Pack.dat"));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LoadFromSpecialFile,
    testing::Values(test::SpecialFile::NamedPipe, test::SpecialFile::LinkToEndlessDevice, test::SpecialFile::LinkToFolder),
    [](const auto& row) { return std::string(test::SpecialFileName(row.param)); });

TEST(LoadPackList, AppendsAfterTheEntriesAlreadyThereAndKeepsTheLastRecord)
{
    TemporaryFolder folder;
    test::WriteFile(folder.Path() / "Pack.dat", kExample);
    RecordedRuntime run;
    RecordingPackList packs;
    // An entry already present shows that the load adds to the list and does not clear it: one
    // plus the three records of kExample makes four.
    packs.items = {"avant"};
    CurrentRecord record;

    LoadPackList(packs, record, run.rt);

    EXPECT_EQ(packs.items.front(), "avant");
    EXPECT_EQ(packs.items.size(), 4u);
    EXPECT_EQ(record.varPackFile, "Rallye2.bfa");
    EXPECT_EQ(record.varPackName, "Voitures de rallye");
}

TEST(LoadPackList, NamesReadBeforeAFailureReachTheListBeforeTheMessage)
{
    TemporaryFolder folder;
    test::WriteFile(folder.Path() / "Pack.dat", "\"a.bfa\",\"A\"\r\n\"b.bfa\"");
    RecordedRuntime run;
    RecordingPackList packs;
    CurrentRecord record;
    std::vector<std::string> listedWhenShown;
    // The list is copied while the box is up. After LoadPackList returns it would hold A whichever
    // of the two came first, so the order could not be seen from there.
    run.ui.onMsgBox = [&](const Box&) { listedWhenShown = packs.items; };

    LoadPackList(packs, record, run.rt);

    EXPECT_EQ(listedWhenShown, std::vector<std::string>{"A"});
    EXPECT_EQ(record.varPackFile, "b.bfa");
}

} // namespace
} // namespace zandrel
