// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackInstallation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using Box = RecordingUiServices::Box;
using test::ReadFile;
using test::WriteFile;

using test::kCopyError;

// The box that must follow one copy, compared whole: text, buttons and title. The name is given in
// UTF-8, even where the catalogue holds it in Windows-1252.
Box Installed(const std::string& name)
{
    return {"Pack " + name + " installé", vbOKOnly, "Zandrel"};
}

// A game folder "Jeu" with Data\BFAS and its MainCar7.bfa, and the catalogue
// in the working directory beside it.
class InstallPackTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees the copies of another. Every
    // archive holds its own name, and MainCar7.bfa starts with a text none of them has, so reading
    // that one file tells which copy came last, or that there was none.
    InstallPackTest()
    {
        fs::create_directories(Bfas());
        WriteFile(MainCar(), "original");
        for (const char* archive : {"Rallye.bfa", "Rallye2.bfa", "Anciennes.bfa"})
            WriteFile(Bfas() / archive, std::string("contenu de ") + archive);
    }

    fs::path Game() const { return folder.Path() / "Jeu"; }
    fs::path Bfas() const { return Game() / "Data" / "BFAS"; }
    fs::path MainCar() const { return Bfas() / "MainCar7.bfa"; }
    std::string GameDirectory() const { return test::Utf8(Game()); }
    void Catalogue(const std::string& text) const { WriteFile(folder.Path() / "Pack.dat", text); }
    bool CatalogueHeldOpen() const { return test::HeldOpen(folder.Path() / "Pack.dat"); }

    // Every install goes through the same slot and the same recorded runtime. An install nested in
    // another therefore writes to the same record, and the boxes of both land in one list in the
    // order they came up.
    void Install(const std::string& chosen) { InstallPack(chosen, GameDirectory(), record, run.rt); }

    test::TemporaryFolder folder;
    test::RecordedRuntime run;
    CurrentRecord record;
};

// Records one and three share a name, with another between them: a scan that stopped at its first
// match, or that took the last one alone, would give different boxes.
const std::string kExample = "\"Rallye.bfa\",\"Voitures de rallye\"\r\n"
                             "\"Anciennes.bfa\",\"Voitures anciennes\"\r\n"
                             "\"Rallye2.bfa\",\"Voitures de rallye\"\r\n";

TEST_F(InstallPackTest, EmptyChoiceAsksForAPackWithoutOpeningTheCatalogue)
{
    // No Pack.dat: opening it would fail with the copy error.
    Install("");
    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{Box{"Veuillez sélectionner un pack", vbOKOnly, "Zandrel"}}));
    EXPECT_EQ(ReadFile(MainCar()), "original");
}

TEST_F(InstallPackTest, EveryMatchIsCopiedInFileOrderEachConfirmedAfterItsCopy)
{
    Catalogue(kExample);
    std::vector<std::string> installedWhenConfirmed;
    // What MainCar7.bfa holds is read while each box is up. Were both copies made before the first
    // box, both readings would give the content of Rallye2.bfa.
    run.ui.onMsgBox = [&](const Box&) { installedWhenConfirmed.push_back(ReadFile(MainCar())); };

    Install("Voitures de rallye");

    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{Installed("Voitures de rallye"), Installed("Voitures de rallye")}));
    EXPECT_EQ(installedWhenConfirmed, (std::vector<std::string>{"contenu de Rallye.bfa", "contenu de Rallye2.bfa"}));
    EXPECT_EQ(ReadFile(MainCar()), "contenu de Rallye2.bfa");
    EXPECT_EQ(record.varPackFile, "Rallye2.bfa");
    EXPECT_FALSE(CatalogueHeldOpen());
}

// A box lets events through to whatever window it does not hold: should an
// install start from inside the box of another, however it comes, each one
// reads its own catalogue to its end and nothing is freed under the other.
TEST_F(InstallPackTest, AnInstallStartedFromInsideTheBoxOfAnotherRunsWholeAndSoDoesTheOther)
{
    Catalogue(kExample);
    bool reentered = false;
    run.ui.onMsgBox = [&](const Box&) {
        // The inner install brings up a box of its own, which comes back here: without this guard
        // each box would start another install without end.
        if (reentered)
            return;
        reentered = true;
        Install("Voitures anciennes");
    };

    Install("Voitures de rallye");

    // The outer install has confirmed its first record when the inner one runs from start to end;
    // it then goes on to the third record. MainCar7.bfa thus holds the content of Rallye.bfa,
    // Anciennes.bfa and Rallye2.bfa in turn.
    EXPECT_EQ(run.ui.boxes, (std::vector<Box>{Installed("Voitures de rallye"), Installed("Voitures anciennes"),
                                Installed("Voitures de rallye")}));
    EXPECT_EQ(ReadFile(MainCar()), "contenu de Rallye2.bfa");
    EXPECT_EQ(record.varPackFile, "Rallye2.bfa");
    EXPECT_FALSE(CatalogueHeldOpen());
}

TEST_F(InstallPackTest, GameDirectoryEndingInASeparatorAsADriveRootDoes)
{
    Catalogue(kExample);
    InstallPack("Voitures anciennes", GameDirectory() + (fs::path::preferred_separator == '\\' ? "\\" : "/"), record,
        run.rt);
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{Installed("Voitures anciennes")});
    EXPECT_EQ(ReadFile(MainCar()), "contenu de Anciennes.bfa");
}

TEST_F(InstallPackTest, AbsentMainCarIsCreated)
{
    Catalogue(kExample);
    fs::remove(MainCar());
    Install("Voitures anciennes");
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{Installed("Voitures anciennes")});
    EXPECT_EQ(ReadFile(MainCar()), "contenu de Anciennes.bfa");
}

struct SilentCase {
    const char* name;
    std::string chosen;
    friend void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }
};

// InstallPackTest already derives from testing::Test, so the parameter comes from
// WithParamInterface: TestWithParam would bring in a second testing::Test base.
class InstallPackSilent : public InstallPackTest, public testing::WithParamInterface<SilentCase> {};

TEST_P(InstallPackSilent, NoMatchingRecordCopiesNothingAndSaysNothing)
{
    Catalogue(kExample);
    Install(GetParam().chosen);
    EXPECT_TRUE(run.ui.boxes.empty());
    EXPECT_EQ(ReadFile(MainCar()), "original");
    EXPECT_FALSE(CatalogueHeldOpen());
}

// Names are compared exactly: a difference in case alone or one blank at the end makes no match.
// Finding nothing is not an error, so there is no box at all.
const SilentCase kSilentCases[] = {
    {"UnknownName", "Camions"},
    {"OtherCase", "voitures de rallye"},
    {"TrailingBlank", "Voitures de rallye "},
    {"NameGoneSinceStartUp", "Formule 1"},
};

INSTANTIATE_TEST_SUITE_P(Install, InstallPackSilent, testing::ValuesIn(kSilentCases),
    [](const auto& row) { return std::string(row.param.name); });

struct FailureCase {
    const char* name;
    std::string catalogue; // empty: no Pack.dat
    std::string chosen;
    int confirmations;       // copies confirmed before the failure
    std::string installed;   // MainCar7.bfa afterwards
    CurrentRecord slot;      // the record the scan stopped on, as Input leaves it
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class InstallPackFailure : public InstallPackTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(InstallPackFailure, StopsAtTheFailureAndKeepsEarlierCopies)
{
    const FailureCase& c = GetParam();
    // An empty string stands for an absent file here, so a row of this table cannot describe a
    // Pack.dat of zero bytes.
    if (!c.catalogue.empty())
        Catalogue(c.catalogue);

    Install(c.chosen);

    // The confirmations come first, then a single error box. With one confirmation the list is
    // Installed and kCopyError, so a record after the failing one, such as Rallye2.bfa in the
    // second row, must not be copied.
    std::vector<Box> expected(static_cast<std::size_t>(c.confirmations), Installed(c.chosen));
    expected.push_back(kCopyError);
    EXPECT_EQ(run.ui.boxes, expected);
    EXPECT_EQ(ReadFile(MainCar()), c.installed);
    EXPECT_FALSE(CatalogueHeldOpen());
    EXPECT_EQ(record.varPackFile, c.slot.varPackFile);
    EXPECT_EQ(record.varPackName, c.slot.varPackName);
}

// The slot shows how far the scan went. With a missing archive both fields were read before the
// copy was tried, so the slot holds that whole record. In IncompleteAfterAnotherName the third
// record gives Rallye.bfa but no name, so Q stays from the second record. The archive named by a
// single dot is the folder Data\BFAS itself, which cannot be copied as a file.
const FailureCase kFailureCases[] = {
    {"CatalogueRemovedSinceStartUp", "", "Voitures de rallye", 0, "original", {}},
    {"MissingArchiveAfterAnEarlierMatch",
        "\"Rallye.bfa\",\"P\"\r\n\"Absent.bfa\",\"P\"\r\n\"Rallye2.bfa\",\"P\"\r\n", "P", 1, "contenu de Rallye.bfa",
        {"Absent.bfa", "P"}},
    {"IncompleteLastRecord", "\"Anciennes.bfa\",\"P\"\r\n\"Rallye.bfa\"\r\n", "P", 1, "contenu de Anciennes.bfa",
        {"Rallye.bfa", "P"}},
    {"IncompleteAfterAnotherName", "\"Anciennes.bfa\",\"P\"\r\n\"a.bfa\",\"Q\"\r\n\"Rallye.bfa\"", "P", 1,
        "contenu de Anciennes.bfa", {"Rallye.bfa", "Q"}},
    {"ArchiveIsAFolder", "\".\",\"P\"\r\n", "P", 0, "original", {".", "P"}},
};

INSTANTIATE_TEST_SUITE_P(Install, InstallPackFailure, testing::ValuesIn(kFailureCases),
    [](const auto& row) { return std::string(row.param.name); });

class InstallFromSpecialFile : public InstallPackTest, public testing::WithParamInterface<test::SpecialFile> {};

// A pipe as the archive would hold the copy for ever: it is refused before
// any byte is read, and the folder is left exactly as it was.
TEST_P(InstallFromSpecialFile, IsRefusedAtOnceAndLeavesTheFolderAsItWas)
{
    fs::create_directory(folder.Path() / "Dossier");
    const test::ScopedSpecialFile special(GetParam(), Bfas() / "Special.bfa", folder.Path() / "Dossier");
    if (!special.Made())
        GTEST_SKIP() << "no such file on this system";
    Catalogue("\"Special.bfa\",\"Pack spécial\"\r\n");
    // The listing is taken after the special file is made, so that the file is in both lists. A
    // partial or temporary file left by the refused copy would be one path more in the second.
    // Both are sorted because a directory_iterator has no specified order.
    std::vector<fs::path> before;
    for (const auto& entry : fs::directory_iterator(Bfas()))
        before.push_back(entry.path());
    std::sort(before.begin(), before.end());
    {
        test::Watchdog watchdog(std::chrono::seconds(20));
        Install("Pack spécial");
    }
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{kCopyError});
    EXPECT_EQ(ReadFile(MainCar()), "original");
    std::vector<fs::path> after;
    for (const auto& entry : fs::directory_iterator(Bfas()))
        after.push_back(entry.path());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(CatalogueHeldOpen());
}

INSTANTIATE_TEST_SUITE_P(Install, InstallFromSpecialFile,
    testing::Values(test::SpecialFile::NamedPipe, test::SpecialFile::LinkToEndlessDevice, test::SpecialFile::LinkToFolder),
    [](const auto& row) { return std::string(test::SpecialFileName(row.param)); });

struct ArchiveNameCase {
    const char* name;
    std::string archive;  // as the catalogue writes it
    std::string installed; // MainCar7.bfa afterwards; "original": refused as a failed copy
    friend void PrintTo(const ArchiveNameCase& c, std::ostream* os) { *os << c.name; }
};

// Files both inside the archive folder and all around it, each its own
// content, so that whatever a name reaches shows in MainCar7.bfa.
class InstallArchiveName : public InstallPackTest, public testing::WithParamInterface<ArchiveNameCase> {
protected:
    InstallArchiveName()
    {
        // Each step up from BFAS has its own x: one step leads to Data, two to Jeu, three to the
        // working directory. Should a name get out, the content of MainCar7.bfa says how far it
        // went.
        WriteFile(folder.Path() / "x", "dehors: le dossier de travail");
        WriteFile(Game() / "x", "dehors: le jeu");
        WriteFile(Game() / "Data" / "x", "dehors: Data");
        WriteFile(Bfas() / "x", "dedans: x");
        WriteFile(Bfas() / "..x", "dedans: ..x");
        fs::create_directories(Bfas() / "sub");
        WriteFile(Bfas() / "sub" / "x", "dedans: sub");
        fs::create_directories(Bfas() / "a"); // so that a\.. leads somewhere on Linux too
    }
};

// A catalogue names files of Data\BFAS and of its folders, and nothing else:
// whatever the name, nothing outside Data\BFAS is read into MainCar7.bfa.
TEST_P(InstallArchiveName, StaysInsideTheArchiveFolder)
{
    const ArchiveNameCase& c = GetParam();
    Catalogue("\"" + c.archive + "\",\"P\"\r\n");

    Install("P");

    // One text decides both expectations: a row that leaves MainCar7.bfa at its first content is a
    // refusal and must bring the error box.
    const bool refused = c.installed == "original";
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{refused ? kCopyError : Installed("P")});
    EXPECT_EQ(ReadFile(MainCar()), c.installed);
    EXPECT_EQ(record.varPackFile, c.archive);
    EXPECT_FALSE(CatalogueHeldOpen());
}

// A name is refused for its parts, not just for where it ends: sub\.. leads back to BFAS and is
// refused all the same, while ..x is an ordinary file name. Both separators and another letter
// case must work on a case-sensitive system too, so SUB\X finds sub/x. On Windows NUL and COM1
// name devices in any folder, even with an extension, hence the last two rows.
const ArchiveNameCase kArchiveNameCases[] = {
    {"ParentOnce", "..\\x", "original"},
    {"ParentThrice", "..\\..\\..\\x", "original"},
    {"ParentAfterASubfolder", "a\\..\\..\\x", "original"},
    {"ParentWithSlashes", "sub/../../x", "original"},
    {"ParentEndingTheName", "sub\\..", "original"},
    {"ParentWithATrailingBlank", ".. \\x", "original"},
    {"ThreeDots", "...\\x", "original"},
    {"CurrentFolder", ".\\x", "dedans: x"},
    {"DotsStartingAName", "..x", "dedans: ..x"},
    {"Subfolder", "sub\\x", "dedans: sub"},
    {"SubfolderInOtherCase", "SUB\\X", "dedans: sub"},
    {"SubfolderWithASlash", "sub/x", "dedans: sub"},
    {"DriveRelative", "C:x", "original"},
    {"DriveAbsolute", "C:\\x", "original"},
    {"DevicePath", "\\\\?\\C:\\x", "original"},
    {"DevicePipe", "\\\\.\\pipe\\x", "original"},
    {"Root", "\\x", "original"},
    {"RootWithASlash", "/x", "original"},
    {"DeviceName", "NUL.bfa", "original"},
    {"DeviceNameInASubfolder", "sub\\com1", "original"},
};

INSTANTIATE_TEST_SUITE_P(Install, InstallArchiveName, testing::ValuesIn(kArchiveNameCases),
    [](const auto& row) { return std::string(row.param.name); });

// A link the player made in Data\BFAS is theirs to make: it is followed.
TEST_F(InstallPackTest, APlayersLinkInTheArchiveFolderIsFollowed)
{
    WriteFile(folder.Path() / "Ailleurs.bfa", "contenu d'ailleurs");
    std::error_code error;
    // The error_code form does not throw where links cannot be made, so the test can be skipped
    // there. The target lies outside Data\BFAS, but the name Lien.bfa does not climb out of it,
    // and the copy is accepted.
    fs::create_symlink(folder.Path() / "Ailleurs.bfa", Bfas() / "Lien.bfa", error);
    if (error)
        GTEST_SKIP() << "no symbolic link here: " << error.message();
    Catalogue("\"Lien.bfa\",\"Lien\"\r\n");
    Install("Lien");
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{Installed("Lien")});
    EXPECT_EQ(ReadFile(MainCar()), "contenu d'ailleurs");
}

TEST_F(InstallPackTest, ReadOnlyMainCarStaysAsItWas)
{
    Catalogue(kExample);
    fs::permissions(MainCar(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Install("Voitures anciennes");
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{kCopyError});
    EXPECT_EQ(ReadFile(MainCar()), "original");
}

TEST_F(InstallPackTest, MissingDataFolderIsACopyFailure)
{
    Catalogue(kExample);
    // This takes away the archives and the destination together. The last expectation shows that
    // an install makes no missing folder, though it does create a missing MainCar7.bfa in a folder
    // that is there.
    fs::remove_all(Game() / "Data");
    Install("Voitures anciennes");
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{kCopyError});
    EXPECT_FALSE(fs::exists(MainCar()));
}

TEST_F(InstallPackTest, AccentedNamesAndArchivesMatchTheirOwnRecord)
{
    // The catalogue is in Windows-1252, where é is the single byte E9, while the archive on disk
    // and the chosen name are in UTF-8. Both fields have to be converted: the first to find the
    // file, the second to match the choice.
    Catalogue("\"\xC9poque.bfa\",\"Voitures d'\xE9poque\"\r\n");
    WriteFile(Bfas() / test::PathFromUtf8("\xC3\x89poque.bfa"), "contenu d'\xC3\xA9poque");
    Install("Voitures d'\xC3\xA9poque");
    EXPECT_EQ(run.ui.boxes, std::vector<Box>{Installed("Voitures d'\xC3\xA9poque")});
    EXPECT_EQ(ReadFile(MainCar()), "contenu d'\xC3\xA9poque");
}

} // namespace
} // namespace zandrel
