// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/InputFile.h"
#include "platform/RuntimeError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zandrel {
namespace {

using test::HeldOpen;
using test::ReadField;
using test::TemporaryFolder;
using test::WriteFile;

int ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

TEST(InputFile, OpeningErrors)
{
    TemporaryFolder folder;
    InputFile file;
    EXPECT_EQ(ErrorOf([&] { (void)file.Open("Pack.dat"); }), errFileNotFound);
    std::filesystem::create_directory(folder.Path() / "Dossier");
    EXPECT_EQ(ErrorOf([&] { (void)file.Open("Dossier"); }), errPathFileAccess);
}

// Each read owns its reader: one opened while another is open (from inside a
// box of the first) reads the file from its start on its own, and its end
// leaves the first one reading on where it stood. Neither keeps the file.
TEST(InputFile, AReadOpenedInsideAnotherReadsOnItsOwnAndLeavesTheOtherReading)
{
    TemporaryFolder folder;
    WriteFile(folder.Path() / "Pack.dat", "\"a\",\"b\"\r\n\"c\",\"d\"\r\n");
    InputFile file;
    std::string first, second;
    {
        InputFile::Read outer = file.Open("Pack.dat");
        ReadField(outer.Reader(), first);
        ReadField(outer.Reader(), second);
        {
            InputFile::Read inner = file.Open("Pack.dat");
            std::string a, b;
            ReadField(inner.Reader(), a);
            ReadField(inner.Reader(), b);
            EXPECT_EQ(a + b, "ab");
            ReadField(inner.Reader(), a);
            ReadField(inner.Reader(), b);
            EXPECT_TRUE(inner.AtEnd());
        }
        ASSERT_FALSE(outer.AtEnd());
        ReadField(outer.Reader(), first);
        ReadField(outer.Reader(), second);
        EXPECT_EQ(first + second, "cd");
        EXPECT_TRUE(outer.AtEnd());
    }
    EXPECT_FALSE(HeldOpen(folder.Path() / "Pack.dat"));
}

// The whole file is held in memory while it is read, so a larger one is
// refused before a byte of it is read (the file here is sparse).
TEST(InputFile, AFileLargerThanTheLimitIsRefusedUnread)
{
    TemporaryFolder folder;
    WriteFile(folder.Path() / "Pack.dat", "\"a\",\"b\"\r\n");
    std::filesystem::resize_file(folder.Path() / "Pack.dat", kLargestInputFile + 1);
    InputFile file;
    EXPECT_EQ(ErrorOf([&] { (void)file.Open("Pack.dat"); }), errOutOfMemory);
    EXPECT_FALSE(HeldOpen(folder.Path() / "Pack.dat"));
    std::filesystem::resize_file(folder.Path() / "Pack.dat", 9);
    InputFile::Read read = file.Open("Pack.dat");
    std::string first;
    ReadField(read.Reader(), first);
    EXPECT_EQ(first, "a");
}

#ifdef _WIN32
// A Windows named pipe is no file on a disk: refused at once, never read.
TEST(InputFile, AWindowsNamedPipeIsRefusedWithoutWaiting)
{
    const wchar_t* name = L"\\\\.\\pipe\\zandrel-test-catalogue";
    HANDLE pipe = ::CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    InputFile file;
    EXPECT_EQ(ErrorOf([&] { (void)file.Open("\\\\.\\pipe\\zandrel-test-catalogue"); }), errPathFileAccess);
    ::CloseHandle(pipe);
}
#endif

} // namespace
} // namespace zandrel
