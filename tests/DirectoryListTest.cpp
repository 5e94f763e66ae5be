// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/DirectoryList.h"
#include "platform/FsPath.h"
#include "platform/RuntimeError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// A drive whose root is the temporary folder, so the tree is the test's own.
class DirectoryListTest : public testing::Test {
protected:
    // The second drive's root is a path that is never created, which gives the tests a drive that
    // cannot be read.
    DirectoryListTest()
        : drives({DriveInfo{"jeux", folder.Utf8Path()}, DriveInfo{"parti", folder.Utf8Path() + "-gone"}})
        , list(drives)
    {
        // The names mix capitals, small letters and a leading dot, so that the order shown tells
        // how they are sorted.
        for (const char* dir : {"Jeux/Toca2/Data", "Jeux/Toca2/Game", "Jeux/Toca2/aide", "Jeux/Toca2/.wine", "Jeux/Toca2/Zut"})
            fs::create_directories(folder.Path() / dir);
        // A plain file among the folders: the count of 5 in the first test holds only if it is
        // left out.
        test::WriteFile(folder.Path() / "Jeux" / "Toca2" / "Fichier.txt", "pas un dossier");
    }

    // A path under the folder with the platform's own separators.
    std::string Under(const std::string& relative) const
    {
        fs::path path = folder.Path();
        for (const auto& part : FsPath(relative))
            path /= part;
        return Utf8Of(path);
    }

    // Members are built in this order, and each needs the one before: the drives take the folder's
    // path, and the list takes the drives.
    test::TemporaryFolder folder;
    DriveList drives;
    DirectoryList list;
};

// Subfolders count up from 0, while the open folder is -1 and its ancestors go down from there:
// Toca2 is -1, Jeux -2 and the drive's root -3.
TEST_F(DirectoryListTest, ShowsAncestorsOpenedAndSortedSubdirectoriesWithTheirIndices)
{
    list.SetPath(Under("Jeux/Toca2"));

    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.List(-1), Under("Jeux/Toca2"));
    EXPECT_EQ(list.List(-2), Under("Jeux"));
    EXPECT_EQ(list.List(-3), folder.Utf8Path());
    ASSERT_EQ(list.ListCount(), 5);
    std::vector<std::string> names;
    for (int i = 0; i < list.ListCount(); ++i)
        names.push_back(list.Entries()[list.PositionOfIndex(i)].name);
    // The order ignores case: "aide" comes before "Data", although a capital D sorts before a
    // small a by character code.
    EXPECT_EQ(names, (std::vector<std::string>{".wine", "aide", "Data", "Game", "Zut"}));
    EXPECT_EQ(list.List(1), Under("Jeux/Toca2/aide"));

    const DirectoryEntry& child = list.Entries()[list.PositionOfIndex(0)];
    EXPECT_FALSE(child.open);
    // Levels count from the drive's root: root 0, Jeux 1, Toca2 2, so a subfolder of Toca2 is at
    // 3.
    EXPECT_EQ(child.level, 3);
    EXPECT_TRUE(list.Entries().front().open);
    EXPECT_EQ(list.Entries().front().level, 0);
}

TEST_F(DirectoryListTest, ASingleClickHighlightsAndADoubleClickOpens)
{
    list.SetPath(Under("Jeux/Toca2"));
    // Index 3 is Game, after .wine, aide and Data. Selecting it moves the highlight but leaves the
    // path alone.
    list.SetListIndex(3);
    EXPECT_EQ(list.List(list.ListIndex()), Under("Jeux/Toca2/Game"));
    EXPECT_EQ(list.Path(), Under("Jeux/Toca2"));

    list.OpenIndex(-2);
    EXPECT_EQ(list.Path(), Under("Jeux"));
    EXPECT_EQ(list.ListIndex(), -1);
    // Jeux holds only Toca2.
    EXPECT_EQ(list.ListCount(), 1);
}

TEST_F(DirectoryListTest, IndicesOutsideTheListAreRefused)
{
    list.SetPath(Under("Jeux"));
    // With Jeux open the valid indices are -2 (the root), -1 (Jeux) and 0 (Toca2), so -3 and 1 are
    // the first ones past either end.
    for (const int index : {-3, 1, 99}) {
        EXPECT_THROW(list.SetListIndex(index), RuntimeError) << index;
        EXPECT_THROW((void)list.List(index), RuntimeError) << index;
    }
}

TEST_F(DirectoryListTest, ADriveOpensItsCurrentDirectoryAndAnUnreadableOneRaises68)
{
    // The working directory belongs to the whole process, and it is what the drive's current
    // directory is taken from.
    fs::current_path(folder.Path() / "Jeux" / "Toca2");
    list.SetPath("jeux");
    EXPECT_EQ(list.Path(), Under("Jeux/Toca2"));

    int error = 0;
    try {
        list.SetPath("parti");
    } catch (const RuntimeError& e) {
        error = e.Number();
    }
    EXPECT_EQ(error, errDeviceUnavailable);
    EXPECT_EQ(list.Path(), Under("Jeux/Toca2")); // unchanged
}

TEST(DriveList, ChangeIsRaisedInsideTheAssignmentAndOnlyForAnotherDrive)
{
    test::TemporaryFolder folder;
    DriveList drives({DriveInfo{"a", folder.Utf8Path()}, DriveInfo{"b", folder.Utf8Path() + "-b"}});
    EXPECT_EQ(drives.Drive(), "a"); // the working directory's drive
    struct Seen : DriveListWatcher {
        const DriveList* drives = nullptr;
        std::vector<std::string> changes;
        void ShowCurrentDrive() override {}
        // Reads the drive during the call, so a recorded "b" shows that the new drive was already
        // in place when the watcher was told.
        void DriveChanged() override { changes.push_back(drives->Drive()); }
    } watcher;
    watcher.drives = &drives;
    drives.Watch(&watcher);
    std::vector<std::string>& seen = watcher.changes;

    drives.SetDrive("a");
    EXPECT_TRUE(seen.empty());
    drives.SetDrive("b");
    EXPECT_EQ(seen, std::vector<std::string>{"b"});
    // A name that is no drive raises an error and leaves the current drive as it was.
    EXPECT_THROW(drives.SetDrive("z"), RuntimeError);
    EXPECT_EQ(drives.Drive(), "b");
}

TEST(DriveList, CurrentDirectoryIsTheWorkingDirectoryOnItsDriveElseTheRoot)
{
    test::TemporaryFolder folder;
    fs::create_directories(folder.Path() / "in" / "deep");
    const std::string root = folder.Utf8Path();
    // The second drive's root lies inside the first's, so the working directory is under both.
    // Only the inner drive, whose root is the nearer, counts it as its own; the outer one falls
    // back to its root.
    DriveList drives({DriveInfo{"outer", root}, DriveInfo{"inner", Utf8Of(FsPath(root) / "in")}});
    fs::current_path(folder.Path() / "in" / "deep");

    EXPECT_EQ(drives.CurrentDirectoryOf(drives.Drives()[1]), Utf8Of(fs::current_path()));
    EXPECT_EQ(drives.CurrentDirectoryOf(drives.Drives()[0]), root);
}

} // namespace
} // namespace zandrel
