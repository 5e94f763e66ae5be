// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The drives of Linux, from the kernel's mount table: which mounts a user
// would recognise, their text with the volume's label, and that nothing is
// asked of a mounted file system.
#include "platform/Drives.h"
#include "platform/posix/MountTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


using namespace zandrel;

namespace {

// Flattens each drive to "text @root", so that one list comparison checks label, root and order
// together: a volume labelled JEUX reads "/media/ana/JEUX [JEUX] @/media/ana/JEUX".
QStringList Texts(const std::vector<DriveInfo>& drives)
{
    QStringList texts;
    for (const DriveInfo& d : drives)
        texts << QString::fromStdString(d.text) + " @" + QString::fromStdString(d.root);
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

} // namespace

class DrivesTest : public QObject {
    Q_OBJECT

    QTemporaryDir labels_;

private slots:
    // Labels are links named after the label (udev's \xHH escapes) that
    // lead to the volume's device; two real device files stand in here.
    void initTestCase()
    {
        // The first argument is the link's target, the second its name. A mount finds its label
        // through the device number: the row with 1:3 names /dev/sdb1 as its source and still gets
        // JEUX.
        QVERIFY(QFile::link("/dev/null", labels_.path() + "/JEUX"));       // 1:3
        QVERIFY(QFile::link("/dev/zero", labels_.path() + "/CL\\x20USB")); // 1:5
    }

    // Qt Test runs this before drives(), then calls drives() once for each row. A row's mounts
    // come on top of kBase, so "/" is expected in every list.
    void drives_data()
    {
        QTest::addColumn<QString>("mounts");
        QTest::addColumn<QStringList>("drives");
        QTest::newRow("the root alone, no pseudo file system") << "" << QStringList{"/ @/"};
        // The drives come out sorted by mount point, whatever the table's order: /mnt/data is
        // mounted before /mnt here and listed after it. No link leads to 8:33, so Disque shows its
        // path without brackets.
        QTest::newRow("a separate /home and removable media")
            << "40 28 8:2 / /home rw - ext4 /dev/sda2 rw\n"
               "41 28 1:3 / /media/ana/JEUX rw - vfat /dev/sdb1 rw\n"
               "42 26 8:33 / /run/media/bob/Disque rw - fuseblk /dev/sdc1 rw\n"
               "43 28 8:49 / /mnt/data rw - xfs /dev/sdd1 rw\n"
               "44 28 8:50 / /mnt rw - ext4 /dev/sdd2 rw\n"
            << QStringList{"/ @/", "/home @/home", "/media/ana/JEUX [JEUX] @/media/ana/JEUX", "/mnt @/mnt",
                           "/mnt/data @/mnt/data", "/run/media/bob/Disque @/run/media/bob/Disque"};
        // A real disk behind a mount is not enough, its place counts too. The last line binds a
        // single file: its root field is /etc/hosts instead of /, on the root's own device 8:1.
        QTest::newRow("system partitions are not drives")
            << "40 28 8:3 / /boot rw - ext4 /dev/sda3 rw\n"
               "41 40 8:4 / /boot/efi rw - vfat /dev/sda4 rw\n"
               "42 28 8:5 / /var rw - ext4 /dev/sda5 rw\n"
               "43 28 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
               "44 28 8:1 /etc/hosts /etc/hosts rw - ext4 /dev/sda1 rw\n"
            << QStringList{"/ @/"};
        // Shares have major number 0 just as pseudo file systems do, so the type has to tell them
        // apart.
        QTest::newRow("network shares, wherever they are mounted")
            << "40 28 0:50 / /srv/partage rw - nfs4 serveur:/export rw\n"
               "41 28 0:51 / /mnt/windows rw - cifs //pc/jeux rw\n"
               "42 28 0:52 / /home/ana/distant rw - fuse.sshfs ana@hote: rw\n"
            << QStringList{"/ @/", "/home/ana/distant @/home/ana/distant", "/mnt/windows @/mnt/windows",
                           "/srv/partage @/srv/partage"};
        // The reverse case: the place would do, the type does not. A "fuse." prefix decides
        // nothing alone, since fuse.sshfs is kept above and fuse.gvfsd-fuse is dropped here.
        QTest::newRow("pseudo file systems in the user's places")
            << "40 28 0:60 / /mnt/auto rw - autofs systemd-1 rw\n"
               "41 28 0:61 / /media/ram rw - tmpfs tmpfs rw\n"
               "42 26 0:62 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
               "43 28 0:63 / /mnt/sandbox ro - tmpfs unavailable ro\n"
            << QStringList{"/ @/"};
        // Two escapes meet here: the table writes a blank in octal, \040, and the label's link in
        // hexadecimal, \x20.
        QTest::newRow("escaped blanks and a label with one")
            << "40 28 1:5 / /media/ana/MA\\040CLE rw - exfat /dev/sdb1 rw\n"
            << QStringList{"/ @/", "/media/ana/MA CLE [CL USB] @/media/ana/MA CLE"};
        // Covering must be settled before types are filtered. On /mnt/x a tmpfs lies over the
        // ext4, so nothing is listed; dropping the tmpfs first would bring the hidden disk back.
        // /mnt/y is the opposite and is listed once.
        QTest::newRow("a later mount hides the earlier one")
            << "40 28 8:17 / /mnt/x rw - ext4 /dev/sdb1 rw\n"
               "41 40 0:70 / /mnt/x rw - tmpfs tmpfs rw\n"
               "42 28 8:18 / /mnt/y rw - tmpfs tmpfs rw\n"
               "43 42 8:19 / /mnt/y rw - ext4 /dev/sdb3 rw\n"
            << QStringList{"/ @/", "/mnt/y @/mnt/y"};
        // In turn: no separator and nothing after it, no fields at all, and a device that is not a
        // number.
        QTest::newRow("lines cut short are skipped")
            << "40 28 8:17 / /mnt/x rw\n"
               "garbage\n"
               "41 28 x:y / /mnt/z rw - ext4 /dev/sdb1 rw\n"
            << QStringList{"/ @/"};
    }

    void drives()
    {
        QFETCH(QString, mounts);
        QFETCH(QStringList, drives);
        const std::string table = std::string(kBase) + mounts.toStdString();
        QCOMPARE(Texts(posix::DrivesFromMounts(posix::ParseMountInfo(table), labels_.path().toStdString())), drives);
    }

    // A container's root is an overlay; it is the root all the same.
    void rootWhateverHoldsIt()
    {
        const auto mounts = posix::ParseMountInfo("100 90 0:40 / / rw - overlay overlay rw,lowerdir=/a\n");
        QCOMPARE(Texts(posix::DrivesFromMounts(mounts, "/nonexistent")), QStringList{"/ @/"});
        // Even an empty table gives the root, so the list has at least one drive.
        QCOMPARE(Texts(posix::DrivesFromMounts({}, "/nonexistent")), QStringList{"/ @/"});
    }

    void parsesFields()
    {
        // Octal 134 is the backslash itself. Optional fields such as master:1 vary in number, so
        // the type and source are counted from the lone "-".
        const auto mounts = posix::ParseMountInfo("36 35 98:0 /mnt1 /mnt/a\\134b rw,noatime master:1 - ext3 /dev/ro\\040ot rw\n");
        // A failed QCOMPARE leaves the test function, so mounts[0] is not read from an empty list.
        QCOMPARE(mounts.size(), 1u);
        QCOMPARE(mounts[0].major, 98u);
        QCOMPARE(mounts[0].minor, 0u);
        QCOMPARE(QString::fromStdString(mounts[0].mountPoint), QString("/mnt/a\\b"));
        QCOMPARE(QString::fromStdString(mounts[0].fsType), QString("ext3"));
        QCOMPARE(QString::fromStdString(mounts[0].source), QString("/dev/ro ot"));
    }

    // This machine's list: the root first, and the working directory's
    // drive among them.
    void thisMachine()
    {
        // The real table differs between machines, so only what holds on all of them is checked.
        const std::vector<DriveInfo> drives = ListDrives();
        QVERIFY(!drives.empty());
        QCOMPARE(drives.front().root, std::string("/"));
        for (const DriveInfo& d : drives)
            QVERIFY2(QDir(QString::fromStdString(d.root)).isAbsolute(), d.root.c_str());
    }
};

// No display is needed: this main makes a QCoreApplication.
QTEST_GUILESS_MAIN(DrivesTest)
#include "DrivesTest.moc"
