#include "platform/InputFile.h"
#include "platform/RuntimeError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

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
