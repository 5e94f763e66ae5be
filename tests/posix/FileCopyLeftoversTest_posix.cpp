// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// What killed copies leave beside the game's file, and what the next install
// removes, on a file system with anonymous files (tmpfs) and on two without:
// vfat, as on a USB stick (where the kernel has it), and a FUSE one (bindfs),
// each mounted for the test.

#include "platform/FileCopy.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <linux/loop.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SortedEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Temporaries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : SortedEntries(folder))
        if (name.starts_with("MainCar7.bfa.zandrel-"))
            names.push_back(name);
    return names;
}

bool KernelHas(const std::string& fileSystem)
{
    const std::string known = test::ReadFile("/proc/filesystems");
    return known.find("\t" + fileSystem + "\n") != std::string::npos;
}

bool OffersAnonymousFiles(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

struct FileSystemCase {
    const char* name;
    bool anonymousFiles; // O_TMPFILE, which the copy uses where it can
};

void PrintTo(const FileSystemCase& c, std::ostream* out)
{
    *out << c.name;
}

// A small file system of the case's kind, mounted in a temporary folder for
// the test's life: tmpfs as it is, vfat on a loop device over an image,
// bindfs over a folder beside it.
class MountedFolder : public testing::TestWithParam<FileSystemCase> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a " << GetParam().name << " file system for the test needs root";
        mountPoint_ = scratch_.Path() / "disque";
        fs::create_directory(mountPoint_);
        if (std::string(GetParam().name) == "tmpfs") {
            if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=64m") != 0)
                GTEST_SKIP() << "this machine refuses to mount a tmpfs: " << std::strerror(errno);
        } else {
            if (std::string(GetParam().name) == "vfat")
                MountVfat();
            else
                MountBindfs();
            if (IsSkipped() || HasFatalFailure())
                return;
        }
        mounted_ = true;
        ASSERT_EQ(OffersAnonymousFiles(mountPoint_), GetParam().anonymousFiles)
            << "the case no longer covers the copy path it is for";
    }

    void TearDown() override
    {
        if (mounted_)
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
        if (loop_ >= 0) {
            ::ioctl(loop_, LOOP_CLR_FD, 0);
            ::close(loop_);
        }
    }

    // A tool the case needs is missing: skipped, but a failure where every
    // tool must be there (the CI).
    void MissingTool(const char* message)
    {
        if (ZANDREL_REQUIRE_TOOLS)
            FAIL() << message;
        GTEST_SKIP() << message;
    }

    void MountBindfs()
    {
        const std::string bindfs = ZANDREL_BINDFS;
        if (bindfs.empty())
            return MissingTool("bindfs is needed to mount a FUSE file system");
        const fs::path source = scratch_.Path() / "source";
        fs::create_directory(source);
        const std::string command = "'" + bindfs + "' '" + source.string() + "' '" + mountPoint_.string() + "' 2>&1";
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "this machine refuses to mount a FUSE file system: " << command;
    }

    void MountVfat()
    {
        if (!KernelHas("vfat"))
            GTEST_SKIP() << "this kernel has no vfat file system";
        const std::string mkfs = ZANDREL_MKFS_VFAT;
        if (mkfs.empty())
            return MissingTool("mkfs.vfat (dosfstools) is needed to make the vfat file system");
        const fs::path image = scratch_.Path() / "vfat.img";
        {
            const int fd = ::open(image.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, 64 << 20), 0);
            ::close(fd);
        }
        const std::string command = "'" + mkfs + "' '" + image.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0)
            GTEST_SKIP() << "this machine gives no loop device: " << std::strerror(errno);
        const int backing = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(backing, 0);
        // Another program may take the free device first: draw again.
        std::string device;
        for (int tries = 0; tries < 10 && loop_ < 0; ++tries) {
            const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
            if (number < 0)
                break;
            device = "/dev/loop" + std::to_string(number);
            loop_ = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
            if (loop_ >= 0 && ::ioctl(loop_, LOOP_SET_FD, backing) != 0) {
                ::close(loop_);
                loop_ = -1;
            }
        }
        ::close(backing);
        ::close(control);
        if (loop_ < 0)
            GTEST_SKIP() << "no loop device could be attached to the image";
        if (::mount(device.c_str(), mountPoint_.c_str(), "vfat", 0, "") != 0)
            GTEST_SKIP() << "this machine refuses to mount vfat: " << std::strerror(errno);
    }

    const fs::path& Folder() const { return mountPoint_; }

private:
    test::TemporaryFolder scratch_;
    fs::path mountPoint_;
    bool mounted_ = false;
    int loop_ = -1;
};

// A file held as a running copy holds its temporary: open, with a lock of
// its own.
class HeldFile {
public:
    explicit HeldFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldFile() { ::close(fd_); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    int fd_;
};

TEST_P(MountedFolder, AnInstallRemovesTheTemporariesNoCopyHoldsAndNothingElse)
{
    const fs::path& folder = Folder();
    test::WriteFile(folder / "MainCar7.bfa", "ancien");
    test::WriteFile(folder / "pack.bfa", "nouveau");
    // Of our name form: one a killed copy left, one a running copy holds.
    test::WriteFile(folder / "MainCar7.bfa.zandrel-0123ABCD.tmp", "reste");
    test::WriteFile(folder / "MainCar7.bfa.zandrel-4567cdef.tmp", "en cours");
    const HeldFile running(folder / "MainCar7.bfa.zandrel-4567cdef.tmp");
    // Names that only look like it: the player's own files.
    const std::vector<std::string> players = {
        "zan1234.tmp",
        "MainCar7.bfa.zandrel-0123ABC.tmp",
        "MainCar7.bfa.zandrel-0123ABCG.tmp",
        "MainCar7.bfa.zandrel-89ABCDEF.tmp.bak",
        "Autre.bfa.zandrel-89ABCDEF.tmp",
        "xMainCar7.bfa.zandrel-89ABCDEF.tmp",
    };
    for (const std::string& name : players)
        test::WriteFile(folder / name, "au joueur");

    FileCopy(test::Utf8(folder / "pack.bfa"), test::Utf8(folder / "MainCar7.bfa"));

    std::vector<std::string> expected = players;
    expected.insert(expected.end(), {"MainCar7.bfa", "MainCar7.bfa.zandrel-4567cdef.tmp", "pack.bfa"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedEntries(folder), expected);
    EXPECT_EQ(test::ReadFile(folder / "MainCar7.bfa"), "nouveau");
    for (const std::string& name : players)
        EXPECT_EQ(test::ReadFile(folder / name), "au joueur") << name;
}

// A copy stopped at the last moment, its whole temporary named beside the
// game's file and the rename not yet made (held there by ptrace, at the
// rename's system call): an install meanwhile leaves that temporary alone;
// once the copy is killed, it is a leftover, which the next install removes.
TEST_P(MountedFolder, ACopyKilledBetweenNamingAndRenameLeavesALeftoverTheNextInstallRemoves)
{
    const fs::path& folder = Folder();
    const fs::path target = folder / "MainCar7.bfa";
    test::WriteFile(target, "ancien");
    test::WriteFile(folder / "premier.bfa", std::string(256 * 1024, 'p'));
    test::WriteFile(folder / "second.bfa", std::string(128 * 1024, 's'));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(3);
        ::raise(SIGSTOP);
        try {
            FileCopy(test::Utf8(folder / "premier.bfa"), test::Utf8(target));
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    struct Reaper {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } reaper{child};

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (!WIFSTOPPED(status))
        GTEST_SKIP() << "this machine does not let the test trace its own child";
    ASSERT_EQ(::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL), 0);
    bool atRename = false;
    int pass = 0;
    while (!atRename) {
        ASSERT_EQ(::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass))), 0);
        pass = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the copy ended before its rename";
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        ASSERT_GT(::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info), 0);
        atRename = info.op == PTRACE_SYSCALL_INFO_ENTRY
            && (info.entry.nr == SYS_rename || info.entry.nr == SYS_renameat || info.entry.nr == SYS_renameat2);
    }

    const std::vector<std::string> named = Temporaries(folder);
    ASSERT_EQ(named.size(), 1u) << "the stopped copy's temporary is named";
    EXPECT_EQ(test::ReadFile(folder / named[0]), std::string(256 * 1024, 'p'));

    FileCopy(test::Utf8(folder / "second.bfa"), test::Utf8(target));
    EXPECT_EQ(Temporaries(folder), named) << "an install took the temporary of a copy still running";
    EXPECT_EQ(test::ReadFile(target), std::string(128 * 1024, 's'));

    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    reaper.pid = -1;
    EXPECT_EQ(Temporaries(folder), named) << "the killed copy leaves its temporary";

    FileCopy(test::Utf8(folder / "premier.bfa"), test::Utf8(target));
    EXPECT_EQ(SortedEntries(folder), (std::vector<std::string>{"MainCar7.bfa", "premier.bfa", "second.bfa"}));
    EXPECT_EQ(test::ReadFile(target), std::string(256 * 1024, 'p'));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, MountedFolder,
    testing::Values(FileSystemCase{"tmpfs", true}, FileSystemCase{"vfat", false}, FileSystemCase{"bindfs", false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zandrel
