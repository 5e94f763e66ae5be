// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/FileCopy.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSize = std::size_t(256) << 20;
constexpr std::size_t kBlock = std::size_t(1) << 20;
const wchar_t* const kChildJob = L"ZANDREL_COPY_CHILD";

// Block i of an archive: every block differs, and so do two archives.
void FillBlock(std::vector<char>& block, char seed, std::size_t i)
{
    for (std::size_t k = 0; k < block.size(); k += 4096)
        std::snprintf(block.data() + k, 32, "%c%08zu", seed, i * 256 + k / 4096);
}

void WriteArchive(const fs::path& path, char seed)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> block(kBlock, 'x');
    for (std::size_t i = 0; i < kSize / kBlock; ++i) {
        FillBlock(block, seed, i);
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

// True when the file is exactly the archive written with seed.
bool IsArchive(const fs::path& path, char seed)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> expected(kBlock, 'x'), got(kBlock);
    for (std::size_t i = 0; i < kSize / kBlock; ++i) {
        FillBlock(expected, seed, i);
        if (!in.read(got.data(), static_cast<std::streamsize>(got.size())) || got != expected)
            return false;
    }
    return in.peek() == std::char_traits<char>::eof();
}

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(test::Utf8(entry.path().filename()));
    return names;
}

bool CopyHasStarted(const fs::path& folder)
{
    for (const std::string& name : Entries(folder))
        if (name.rfind("MainCar7.bfa.zandrel-", 0) == 0)
            return true;
    return false;
}

// The copy the test kills, built beside the tests; it takes the two paths
// from the environment.
std::wstring CopyChildProgram()
{
    return (test::ProgramFolder() / "zandrel_copy_child.exe").wstring();
}

// Killed at moments spread over a 256 MiB copy, the install leaves the old
// archive or the whole new one, and no temporary file beside it.
TEST(FileCopyKilled, LeavesTheOldOrTheWholeNewArchiveAndNothingElse)
{
    test::TemporaryFolder folder;
    const fs::path bfas = folder.Path() / "BFAS";
    fs::create_directory(bfas);
    const fs::path pack = bfas / "Gros.bfa";
    const fs::path mainCar = bfas / "MainCar7.bfa";
    WriteArchive(pack, 'n');
    WriteArchive(mainCar, 'o');
    const std::set<std::string> expected{"Gros.bfa", "MainCar7.bfa"};

    const std::string job = test::Utf8(pack) + "|" + test::Utf8(mainCar);
    ::SetEnvironmentVariableW(kChildJob, std::wstring(job.begin(), job.end()).c_str());
    const std::wstring commandLine = L"\"" + CopyChildProgram() + L"\"";
    int sawOld = 0, sawNew = 0;
    for (const DWORD delayMs : {0u, 5u, 20u, 50u, 100u, 200u, 400u, 800u}) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES; // the child's output would only clutter the log
        PROCESS_INFORMATION child{};
        std::wstring line = commandLine;
        ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
            &startup, &child));
        for (int i = 0; i < 3000 && !CopyHasStarted(bfas)
             && ::WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT;
             ++i)
            ::Sleep(1);
        ::Sleep(delayMs);
        ::TerminateProcess(child.hProcess, 9);
        ::WaitForSingleObject(child.hProcess, 30000);
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);

        EXPECT_EQ(Entries(bfas), expected) << "after " << delayMs << " ms";
        if (IsArchive(mainCar, 'o')) {
            ++sawOld;
        } else {
            ASSERT_TRUE(IsArchive(mainCar, 'n')) << "torn MainCar7.bfa after " << delayMs << " ms";
            ++sawNew;
            fs::remove(mainCar);
            WriteArchive(mainCar, 'o');
        }
    }
    ::SetEnvironmentVariableW(kChildJob, nullptr);
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    EXPECT_GT(sawOld, 0) << "no kill came before the copy's end: the moments tell nothing";
}

// A killed copy leaves "MainCar7.bfa.zandrel-XXXXXXXX.tmp" beside the game's
// file; the next install removes it, but never a file another copy holds,
// and never a file that only looks like one: a player's own "zan1234.tmp",
// a temporary for another name, a name of the wrong length.
TEST(FileCopyKilled, TheNextInstallRemovesOnlyItsOwnLeftoversNotHeldByAnotherCopy)
{
    test::TemporaryFolder folder;
    const fs::path bfas = folder.Path() / "BFAS";
    fs::create_directory(bfas);
    test::WriteFile(bfas / "pack.bfa", "nouveau");
    test::WriteFile(bfas / "MainCar7.bfa", "ancien");
    const std::set<std::string> kept{"zan1234.tmp", "ZANBEEF.TMP", "zandrel.tmp", "Autre.bfa.zandrel-0A1B2C3D.tmp",
        "MainCar7.bfa.zandrel-0A1B2C3.tmp", "MainCar7.bfa.zandrel-0A1B2C3G.tmp", "MainCar7.bfa.zandrel-0A1B2C3D.tmp.old"};
    for (const std::string& name : kept)
        test::WriteFile(bfas / name, "au joueur");
    test::WriteFile(bfas / "MainCar7.bfa.zandrel-0A1B2C3D.tmp", "reste");
    test::WriteFile(bfas / "maincar7.BFA.ZANDREL-deadbeef.TMP", "reste");
    test::WriteFile(bfas / "MainCar7.bfa.zandrel-C3D4E5F6.tmp", "en cours");
    HANDLE held = ::CreateFileW((bfas / "MainCar7.bfa.zandrel-C3D4E5F6.tmp").wstring().c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    FileCopy(test::Utf8(bfas / "pack.bfa"), test::Utf8(bfas / "MainCar7.bfa"));
    ::CloseHandle(held);

    EXPECT_EQ(test::ReadFile(bfas / "MainCar7.bfa"), "nouveau");
    std::set<std::string> expected = kept;
    expected.insert({"MainCar7.bfa", "pack.bfa", "MainCar7.bfa.zandrel-C3D4E5F6.tmp"});
    EXPECT_EQ(Entries(bfas), expected);
}

} // namespace
} // namespace zandrel
