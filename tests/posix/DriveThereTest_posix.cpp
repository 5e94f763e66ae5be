// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Whether a drive picked in the drive list is there: a mount that went
// since the list was made, and a drive only root may read, are not, though
// each leaves a folder that opens (empty) by its name.
#include "platform/DirectoryList.h"
#include "platform/Drives.h"
#include "platform/RuntimeError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Picks the drive in a directory list, as the drive list's change does:
// the error it raises, 0 when it opened.
int Pick(const DriveInfo& drive)
{
    DriveList drives({drive});
    DirectoryList list(drives);
    try {
        list.SetPath(drive.text);
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

// The same as another user (nobody) would pick it: root reads every folder.
int PickAsNobody(const DriveInfo& drive)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(255);
        ::_exit(Pick(drive));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255) << "could not become nobody";
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct DriveCase {
    const char* name;
    bool mount;        // a tmpfs mounted at the drive's root for the list
    bool unmount;      // then unmounted before the drive is picked
    fs::perms perms;   // of the drive's root
    bool asNobody;
    bool there;
    friend void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }
};

class DriveThere : public testing::TestWithParam<DriveCase> {};

TEST_P(DriveThere, OnlyWhenMountedAndReadable)
{
    const DriveCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a file system and becoming another user need root";
    test::TemporaryFolder folder;
    const fs::path root = folder.Path() / "cle";
    fs::create_directories(root);
    // nobody must reach the folder to be refused only by its own mode.
    fs::permissions(folder.Path(), fs::perms::all);
    if (c.mount && ::mount("tmpfs", root.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "this machine refuses to mount a tmpfs";
    }
    fs::create_directories(root / "Jeux");
    fs::permissions(root, c.perms);
    const DriveInfo drive{"cle", test::Utf8(root), c.mount};
    if (c.unmount) {
        ASSERT_EQ(::umount2(root.c_str(), MNT_DETACH), 0);
    }

    EXPECT_EQ(c.asNobody ? PickAsNobody(drive) : Pick(drive), c.there ? 0 : errDeviceUnavailable);
    if (c.mount && !c.unmount)
        ::umount2(root.c_str(), MNT_DETACH);
}

constexpr fs::perms kOpen = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
    fs::perms::others_read | fs::perms::others_exec;

const DriveCase kDriveCases[] = {
    {"Mounted", true, false, kOpen, false, true},
    {"UnmountedSinceListed", true, true, kOpen, false, false},
    {"MountedForNobody", true, false, kOpen, true, true},
    {"OnlyRootMayRead", true, false, fs::perms::owner_all, true, false},
    {"APlainFolderIsNoMount", false, false, kOpen, false, true},
};

INSTANTIATE_TEST_SUITE_P(Drives, DriveThere, testing::ValuesIn(kDriveCases),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zandrel
