#pragma once

#include "platform/InputFile.h"
#include "platform/RecordingUiServices.h"
#include "platform/Runtime.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zandrel::test {

namespace fs = std::filesystem;

// A path as the program writes paths: UTF-8.
std::string Utf8(const fs::path& path);
fs::path PathFromUtf8(std::string_view utf8);

void WriteFile(const fs::path& path, std::string_view bytes);
std::string ReadFile(const fs::path& path);

// The folder this test program runs from, where the stand-in game is built.
fs::path ProgramFolder();
// The stand-in game: it writes "started.txt" beside itself when it runs.
fs::path TestGameProgram();

// A fresh folder, made the working directory for the test's life, removed
// afterwards. Pack.dat is always looked for in the working directory.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& Path() const { return path_; }
    std::string Utf8Path() const { return Utf8(path_); }

private:
    fs::path path_;
    fs::path previous_;
};

// The services a core operation runs with, all recorded.
struct RecordedRuntime {
    RecordingUiServices ui;
    InputFile file1;
    Runtime rt{ui, file1};
};

} // namespace zandrel::test
