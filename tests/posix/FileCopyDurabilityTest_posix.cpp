// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FileCopy.h"
#include "platform/RuntimeError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

std::string Pattern(std::size_t size, char seed)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(static_cast<std::size_t>(seed) + (i * 7919) % 251);
    return s;
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A real full disk: a 1 MiB tmpfs mounted for the test.
TEST(FileCopyDurability, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile)
{
    test::TemporaryFolder folder;
    const fs::path disk = folder.Path() / "disque";
    fs::create_directory(disk);
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "this machine refuses to mount a tmpfs: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};

    const std::string old = Pattern(300 * 1024, 'a');
    test::WriteFile(disk / "MainCar7.bfa", old);
    test::WriteFile(folder.Path() / "gros.bfa", Pattern(2 * 1024 * 1024, 'b'));

    int error = 0;
    try {
        FileCopy(test::Utf8(folder.Path() / "gros.bfa"), test::Utf8(disk / "MainCar7.bfa"));
    } catch (const RuntimeError& e) {
        error = e.Number();
    }

    EXPECT_EQ(error, errDiskFull);
    EXPECT_EQ(test::ReadFile(disk / "MainCar7.bfa"), old);
    EXPECT_EQ(Entries(disk), std::vector<std::string>{"MainCar7.bfa"});
}

// The free space is checked before the copy, so the full disk above never
// reaches the copy itself; a write refused midway (here by the file size
// limit, which the check cannot foresee) must leave things as a full disk
// found during the copy would: the old file whole, no temporary.
TEST(FileCopyDurability, AWriteRefusedMidwayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    test::TemporaryFolder folder;
    const std::string old = Pattern(64 * 1024, 'a');
    test::WriteFile(folder.Path() / "MainCar7.bfa", old);
    test::WriteFile(folder.Path() / "gros.bfa", Pattern(4 * 1024 * 1024, 'b'));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit{1024 * 1024, 1024 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            FileCopy(test::Utf8(folder.Path() / "gros.bfa"), test::Utf8(folder.Path() / "MainCar7.bfa"));
        } catch (const RuntimeError& e) {
            ::_exit(e.Number());
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0) << "the copy went through the size limit";
    EXPECT_EQ(test::ReadFile(folder.Path() / "MainCar7.bfa"), old);
    auto entries = Entries(folder.Path());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"MainCar7.bfa", "gros.bfa"}));
}

// The copy is killed at moments spread over its run: whenever it dies, the
// game's file is the old archive or the new one, never a mixture.
TEST(FileCopyDurability, AKilledCopyLeavesTheOldOrTheNewFile)
{
    test::TemporaryFolder folder;
    const std::string old = Pattern(24 * 1024 * 1024, 'o');
    const std::string replacement = Pattern(24 * 1024 * 1024, 'n');
    const fs::path target = folder.Path() / "MainCar7.bfa";
    test::WriteFile(folder.Path() / "pack.bfa", replacement);

    int sawOld = 0, sawNew = 0;
    for (const int delayMs : {0, 1, 2, 5, 10, 20, 40, 80, 160, 320}) {
        test::WriteFile(target, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                FileCopy(test::Utf8(folder.Path() / "pack.bfa"), test::Utf8(target));
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string now = test::ReadFile(target);
        ASSERT_TRUE(now == old || now == replacement) << "torn file after " << delayMs << " ms";
        auto entries = Entries(folder.Path());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"MainCar7.bfa", "pack.bfa"})) << "after " << delayMs << " ms";
        (now == old ? sawOld : sawNew)++;
    }
    // Both outcomes are fine; the spread of moments is what the test is for.
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
}

} // namespace
} // namespace zandrel
