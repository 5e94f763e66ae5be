// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The drives of Linux, from the kernel's mount table: which mounts a user
// would recognise, their text with the volume's label, and that nothing is
// asked of a mounted file system.
#include "platform/Drives.h"
#include "platform/posix/MountTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Joins the two texts of a drive into one, so that a row can state both: text @root, as in /mnt
// @/mnt. The order is kept, so the expectations cover it too.
std::vector<std::string> Texts(const std::vector<DriveInfo>& drives)
{
    std::vector<std::string> texts;
    for (const DriveInfo& d : drives)
        texts.push_back(d.text + " @" + d.root);
    return texts;
}

// The root on a disk, and the kernel's own file systems around it.
const char* const kBase =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
    "24 28 0:6 / /dev rw,relatime - devtmpfs udev rw,size=1k\n"
    "25 24 0:24 / /dev/shm rw - tmpfs tmpfs rw\n"
    "26 28 0:25 / /run rw,nosuid - tmpfs tmpfs rw\n"
    "28 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";

struct MountsCase {
    const char* name;
    const char* mounts; // after kBase
    // In the form Texts gives, the root first, then by path and not by order of mounting: /mnt
    // comes before /mnt/data though its line comes after.
    std::vector<std::string> drives;
    friend void PrintTo(const MountsCase& c, std::ostream* os) { *os << c.name; }
};

class DrivesFromMounts : public testing::TestWithParam<MountsCase> {
protected:
    // Labels are links named after the label (udev's \xHH escapes) that
    // lead to the volume's device; two real device files stand in here.
    static void SetUpTestSuite()
    {
        // Made once and shared by the rows, which read it without changing it; TearDownTestSuite
        // deletes it.
        labels_ = new test::TemporaryFolder;
        // The label is found by device number, not by the source: the mount of /dev/sdb1 is
        // written as 1:3, the number of /dev/null, and so gets the label JEUX.
        fs::create_symlink("/dev/null", labels_->Path() / "JEUX");       // 1:3
        fs::create_symlink("/dev/zero", labels_->Path() / "CL\\x20USB"); // 1:5
    }
    static void TearDownTestSuite()
    {
        delete labels_;
        labels_ = nullptr;
    }
    static test::TemporaryFolder* labels_;
};

test::TemporaryFolder* DrivesFromMounts::labels_ = nullptr;

TEST_P(DrivesFromMounts, AreTheMountsAUserWouldRecognise)
{
    // kBase comes first so that the parent numbers the rows refer to exist: 28 is the root and 26
    // is /run.
    const std::string table = std::string(kBase) + GetParam().mounts;
    EXPECT_EQ(Texts(posix::DrivesFromMounts(posix::ParseMountInfo(table), labels_->Utf8Path())), GetParam().drives);
}

// Having no disk is not what rules a mount out: nfs4 on 0:50 is a drive and autofs on 0:60 is not,
// so the type counts. Where two mounts share a folder the later one decides: /mnt/x, ext4 then
// tmpfs, disappears, while /mnt/y, tmpfs then ext4, is listed. A line without the lone hyphen, or
// with x:y for the device numbers, is dropped.
const MountsCase kMountsCases[] = {
    {"TheRootAlone", "", {"/ @/"}},
    {"ASeparateHomeAndRemovableMedia",
        "40 28 8:2 / /home rw - ext4 /dev/sda2 rw\n"
        "41 28 1:3 / /media/ana/JEUX rw - vfat /dev/sdb1 rw\n"
        "42 26 8:33 / /run/media/bob/Disque rw - fuseblk /dev/sdc1 rw\n"
        "43 28 8:49 / /mnt/data rw - xfs /dev/sdd1 rw\n"
        "44 28 8:50 / /mnt rw - ext4 /dev/sdd2 rw\n",
        {"/ @/", "/home @/home", "/media/ana/JEUX [JEUX] @/media/ana/JEUX", "/mnt @/mnt", "/mnt/data @/mnt/data",
            "/run/media/bob/Disque @/run/media/bob/Disque"}},
    {"SystemPartitionsAreNotDrives",
        "40 28 8:3 / /boot rw - ext4 /dev/sda3 rw\n"
        "41 40 8:4 / /boot/efi rw - vfat /dev/sda4 rw\n"
        "42 28 8:5 / /var rw - ext4 /dev/sda5 rw\n"
        "43 28 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
        "44 28 8:1 /etc/hosts /etc/hosts rw - ext4 /dev/sda1 rw\n",
        {"/ @/"}},
    {"NetworkSharesWhereverTheyAreMounted",
        "40 28 0:50 / /srv/partage rw - nfs4 serveur:/export rw\n"
        "41 28 0:51 / /mnt/windows rw - cifs //pc/jeux rw\n"
        "42 28 0:52 / /home/ana/distant rw - fuse.sshfs ana@hote: rw\n",
        {"/ @/", "/home/ana/distant @/home/ana/distant", "/mnt/windows @/mnt/windows", "/srv/partage @/srv/partage"}},
    {"PseudoFileSystemsInTheUsersPlaces",
        "40 28 0:60 / /mnt/auto rw - autofs systemd-1 rw\n"
        "41 28 0:61 / /media/ram rw - tmpfs tmpfs rw\n"
        "42 26 0:62 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "43 28 0:63 / /mnt/sandbox ro - tmpfs unavailable ro\n",
        {"/ @/"}},
    {"EscapedBlanksAndALabelWithOne", "40 28 1:5 / /media/ana/MA\\040CLE rw - exfat /dev/sdb1 rw\n",
        {"/ @/", "/media/ana/MA CLE [CL USB] @/media/ana/MA CLE"}},
    {"ALaterMountHidesTheEarlierOne",
        "40 28 8:17 / /mnt/x rw - ext4 /dev/sdb1 rw\n"
        "41 40 0:70 / /mnt/x rw - tmpfs tmpfs rw\n"
        "42 28 8:18 / /mnt/y rw - tmpfs tmpfs rw\n"
        "43 42 8:19 / /mnt/y rw - ext4 /dev/sdb3 rw\n",
        {"/ @/", "/mnt/y @/mnt/y"}},
    {"LinesCutShortAreSkipped",
        "40 28 8:17 / /mnt/x rw\n"
        "garbage\n"
        "41 28 x:y / /mnt/z rw - ext4 /dev/sdb1 rw\n",
        {"/ @/"}},
};

INSTANTIATE_TEST_SUITE_P(Drives, DrivesFromMounts, testing::ValuesIn(kMountsCases),
    [](const auto& row) { return std::string(row.param.name); });

// A container's root is an overlay; it is the root all the same.
TEST(Drives, TheRootWhateverHoldsIt)
{
    const auto mounts = posix::ParseMountInfo("100 90 0:40 / / rw - overlay overlay rw,lowerdir=/a\n");
    EXPECT_EQ(Texts(posix::DrivesFromMounts(mounts, "/nonexistent")), std::vector<std::string>{"/ @/"});
    // With no mount at all the root is still listed, and a folder of labels that does not exist
    // gives no label and no failure.
    EXPECT_EQ(Texts(posix::DrivesFromMounts({}, "/nonexistent")), std::vector<std::string>{"/ @/"});
}

TEST(Drives, MountInfoFieldsAreUnescaped)
{
    // The escapes are octal: \134 is 92, the backslash, and \040 is 32, the blank. The line also
    // has master:1 before the hyphen; the number of such fields varies, so the type and the source
    // must be counted from the hyphen and not from the start of the line.
    const auto mounts = posix::ParseMountInfo("36 35 98:0 /mnt1 /mnt/a\\134b rw,noatime master:1 - ext3 /dev/ro\\040ot rw\n");
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].major, 98u);
    EXPECT_EQ(mounts[0].minor, 0u);
    EXPECT_EQ(mounts[0].mountPoint, "/mnt/a\\b");
    EXPECT_EQ(mounts[0].fsType, "ext3");
    EXPECT_EQ(mounts[0].source, "/dev/ro ot");
}

// This machine's list: the root first, every drive an absolute folder.
TEST(Drives, ThisMachineListsTheRootFirst)
{
    // The mounts differ from one machine to the next, so just what holds on all of them is
    // checked.
    const std::vector<DriveInfo> drives = ListDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().root, "/");
    for (const DriveInfo& d : drives)
        EXPECT_TRUE(fs::path(d.root).is_absolute()) << d.root;
}

} // namespace
} // namespace zandrel
