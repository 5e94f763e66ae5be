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

TEST(InputFile, ChannelErrors)
{
    TemporaryFolder folder;
    InputFile file;
    std::string a, b;
    EXPECT_EQ(ErrorOf([&] { file.Open("Pack.dat"); }), errFileNotFound);
    EXPECT_EQ(ErrorOf([&] { (void)file.AtEnd(); }), errBadFileNameOrNumber);
    EXPECT_EQ(ErrorOf([&] { file.Input(a, b); }), errBadFileNameOrNumber);
    std::filesystem::create_directory(folder.Path() / "Dossier");
    EXPECT_EQ(ErrorOf([&] { file.Open("Dossier"); }), errPathFileAccess);

    WriteFile(folder.Path() / "Pack.dat", "\"a\",\"b\"\r\n");
    file.Open("Pack.dat");
    EXPECT_EQ(ErrorOf([&] { file.Open("Pack.dat"); }), errFileAlreadyOpen);
    file.Close();
    file.Close(); // closing a closed channel does nothing
    EXPECT_FALSE(file.IsOpen());
}

// The whole file is held in memory while it is read, so a larger one is
// refused before a byte of it is read (the file here is sparse).
TEST(InputFile, AFileLargerThanTheLimitIsRefusedUnread)
{
    TemporaryFolder folder;
    WriteFile(folder.Path() / "Pack.dat", "\"a\",\"b\"\r\n");
    std::filesystem::resize_file(folder.Path() / "Pack.dat", kLargestInputFile + 1);
    InputFile file;
    EXPECT_EQ(ErrorOf([&] { file.Open("Pack.dat"); }), errOutOfMemory);
    EXPECT_FALSE(file.IsOpen());
    std::filesystem::resize_file(folder.Path() / "Pack.dat", 9);
    file.Open("Pack.dat");
    EXPECT_TRUE(file.IsOpen());
}

#ifdef _WIN32
// A Windows named pipe is no file on a disk: refused at once, never read.
TEST(InputFile, AWindowsNamedPipeIsRefusedWithoutWaiting)
{
    const wchar_t* name = L"\\\\.\\pipe\\zandrel-test-catalogue";
    HANDLE pipe = ::CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    InputFile file;
    EXPECT_EQ(ErrorOf([&] { file.Open("\\\\.\\pipe\\zandrel-test-catalogue"); }), errPathFileAccess);
    EXPECT_FALSE(file.IsOpen());
    ::CloseHandle(pipe);
}
#endif

TEST(InputFile, IncompleteRecordFillsTheFirstTargetThenFails)
{
    TemporaryFolder folder;
    WriteFile(folder.Path() / "Pack.dat", "\"a\",\"b\"\r\n\"c\"\r\n");
    InputFile file;
    file.Open("Pack.dat");
    std::string first, second;
    file.Input(first, second);
    EXPECT_EQ(ErrorOf([&] { file.Input(first, second); }), errInputPastEnd);
    EXPECT_EQ(first, "c");
    EXPECT_EQ(second, "b");
}

} // namespace
} // namespace zandrel
