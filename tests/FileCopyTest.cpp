// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FileCopy.h"
#include "platform/RuntimeError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Runs FileCopy on real files and checks both what it writes and what it leaves behind. The
// fixture starts from a BFAS folder holding pack.bfa ("nouveau") and MainCar7.bfa ("ancien"), so
// the text read back tells whose content won. Entries gives a folder's names as a set, which makes
// a stray temporary show up whatever order the directory is read in. The leftover case uses a
// small disk of its own, and the error cases run one body over a table, comparing the folder
// before and after the call.
std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(test::Utf8(entry.path().filename()));
    return names;
}

class FileCopyTest : public testing::Test {
protected:
    // The folder member is built before this body runs, so Folder() already works here. BFAS sits
    // one level down, which leaves room for files outside it.
    FileCopyTest()
    {
        fs::create_directory(Folder());
        WriteFile(Folder() / "pack.bfa", "nouveau");
        WriteFile(Folder() / "MainCar7.bfa", "ancien");
    }
    fs::path Folder() const { return folder.Path() / "BFAS"; }
    std::string In(const std::string& name) const { return test::Utf8(Folder() / name); }

    test::TemporaryFolder folder;
};

TEST_F(FileCopyTest, ReplacesTheDestinationAndLeavesNothingElse)
{
    FileCopy(In("pack.bfa"), In("MainCar7.bfa"));
    EXPECT_EQ(ReadFile(Folder() / "MainCar7.bfa"), "nouveau");
    EXPECT_EQ(ReadFile(Folder() / "pack.bfa"), "nouveau");
    EXPECT_EQ(Entries(Folder()), (std::set<std::string>{"MainCar7.bfa", "pack.bfa"}));
}

TEST_F(FileCopyTest, CreatesAnAbsentDestination)
{
    fs::remove(Folder() / "MainCar7.bfa");
    FileCopy(In("pack.bfa"), In("MainCar7.bfa"));
    EXPECT_EQ(ReadFile(Folder() / "MainCar7.bfa"), "nouveau");
}

TEST_F(FileCopyTest, CopyingAFileOntoItselfChangesNothing)
{
    // Both names are one file, so emptying the destination before reading the source would lose
    // the text.
    FileCopy(In("MainCar7.bfa"), In("MainCar7.bfa"));
    EXPECT_EQ(ReadFile(Folder() / "MainCar7.bfa"), "ancien");
    EXPECT_EQ(Entries(Folder()), (std::set<std::string>{"MainCar7.bfa", "pack.bfa"}));
}

TEST_F(FileCopyTest, AReadOnlySourceGivesAWritableCopy)
{
    // Only the owner's read bit is left, so a copy that took over its source's permissions would
    // be read-only too.
    fs::permissions(Folder() / "pack.bfa", fs::perms::owner_read);
    fs::remove(Folder() / "MainCar7.bfa");
    FileCopy(In("pack.bfa"), In("MainCar7.bfa"));
    EXPECT_NE(fs::status(Folder() / "MainCar7.bfa").permissions() & fs::perms::owner_write, fs::perms::none);
    // The next install must be able to replace it.
    WriteFile(Folder() / "autre.bfa", "autre");
    FileCopy(In("autre.bfa"), In("MainCar7.bfa"));
    EXPECT_EQ(ReadFile(Folder() / "MainCar7.bfa"), "autre");
}

// A file named like a killed copy's temporary that is a link (a pack's zip
// can carry one) is not ours: the clean-up leaves it, and above all the file
// it points to, outside the folder.
TEST_F(FileCopyTest, ALinkNamedLikeALeftoverStaysAndSoDoesItsTarget)
{
    WriteFile(folder.Path() / "dehors.txt", "au joueur");
    const test::ScopedSpecialFile link(test::SpecialFile::LinkToFile, Folder() / "MainCar7.bfa.zandrel-0123ABCD.tmp",
        folder.Path() / "dehors.txt");
    if (!link.Made())
        GTEST_SKIP() << "no symbolic link on this system";

    FileCopy(In("pack.bfa"), In("MainCar7.bfa"));

    EXPECT_EQ(ReadFile(Folder() / "MainCar7.bfa"), "nouveau");
    // Writing or cleaning up through the link would have changed or removed this text.
    EXPECT_EQ(ReadFile(folder.Path() / "dehors.txt"), "au joueur");
    EXPECT_EQ(Entries(Folder()), (std::set<std::string>{"MainCar7.bfa", "MainCar7.bfa.zandrel-0123ABCD.tmp", "pack.bfa"}));
}

// A copy killed at its end leaves its whole temporary, which may take the
// disk's free space: the next install removes it before it looks at the
// free space, so it is never blocked for good.
TEST(FileCopyLeftovers, ALeftoverThatTakesTheFreeSpaceIsRemovedBeforeTheSpaceIsChecked)
{
    test::TemporaryFolder folder;
    const test::ScopedSmallDisk disk(folder.Path() / "disque");
    if (!disk.Made()) {
        // A disk that cannot be made is a failure where the preconditions are required, and a skip
        // elsewhere.
        if (test::PreconditionsRequired())
            FAIL() << disk.Why();
        GTEST_SKIP() << disk.Why();
    }
    const fs::path bfas = folder.Path() / "disque";
    WriteFile(bfas / "MainCar7.bfa", std::string(64 * 1024, 'o'));
    WriteFile(bfas / "pack.bfa", std::string(300 * 1024, 'n'));
    {
        // As much as the disk takes.
        std::ofstream leftover(bfas / "MainCar7.bfa.zandrel-0123ABCD.tmp", std::ios::binary);
        const std::string block(16 * 1024, 'r');
        // The flush makes a full disk show at the block that does not fit, which ends the loop.
        // The enclosing braces then close the stream before the size is measured.
        while (leftover.write(block.data(), static_cast<std::streamsize>(block.size())) && leftover.flush()) {
        }
    }
    // Removing the leftover must free enough for the 300 KiB pack: 18 blocks of 16 KiB are 288 KiB
    // and fall short, 19 are 304 KiB and pass.
    ASSERT_GT(fs::file_size(bfas / "MainCar7.bfa.zandrel-0123ABCD.tmp"), 300u * 1024) << "the leftover takes the space";

    FileCopy(test::Utf8(bfas / "pack.bfa"), test::Utf8(bfas / "MainCar7.bfa"));

    EXPECT_EQ(ReadFile(bfas / "MainCar7.bfa"), std::string(300 * 1024, 'n'));
    EXPECT_EQ(Entries(bfas), (std::set<std::string>{"MainCar7.bfa", "pack.bfa"}));
}

struct ErrorCase {
    const char* name;
    std::string source;
    std::string destination;
    int error;
    bool readOnlyDestination = false;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

// FileCopyTest already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class FileCopyErrors : public FileCopyTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(FileCopyErrors, FailsWithItsErrorAndLeavesTheDestinationAlone)
{
    const ErrorCase& c = GetParam();
    // Made for every row and before the snapshot, so this folder is expected in the final
    // comparison too.
    fs::create_directory(Folder() / "Dossier");
    if (c.readOnlyDestination)
        fs::permissions(Folder() / "MainCar7.bfa", fs::perms::owner_read | fs::perms::group_read);
    const auto before = Entries(Folder());

    int error = 0;
    // If nothing is thrown, error stays 0; an exception of another type is not caught here and
    // fails the test.
    try {
        FileCopy(In(c.source), In(c.destination));
    } catch (const RuntimeError& e) {
        error = e.Number();
    }

    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ReadFile(Folder() / "MainCar7.bfa"), "ancien");
    EXPECT_EQ(Entries(Folder()), before);
}

// A missing file and a missing folder must give different numbers, while a folder on either side
// and a read-only destination share one.
const ErrorCase kErrorCases[] = {
    {"MissingSource", "absent.bfa", "MainCar7.bfa", errFileNotFound},
    {"MissingFolder", "pack.bfa", "Absent/MainCar7.bfa", errPathNotFound},
    {"SourceIsAFolder", "Dossier", "MainCar7.bfa", errPathFileAccess},
    {"DestinationIsAFolder", "pack.bfa", "Dossier", errPathFileAccess},
    {"ReadOnlyDestination", "pack.bfa", "MainCar7.bfa", errPathFileAccess, true},
};

INSTANTIATE_TEST_SUITE_P(FileCopy, FileCopyErrors, testing::ValuesIn(kErrorCases),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zandrel
