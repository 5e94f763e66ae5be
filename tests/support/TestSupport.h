// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/CatalogueReader.h"
#include "platform/InputFile.h"
#include "platform/Runtime.h"
#include "support/RecordingUiServices.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#ifndef _WIN32
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace zandrel::test {

namespace fs = std::filesystem;

// The program's error boxes, as the recorder sees them.
inline const RecordingUiServices::Box kCatalogueError{"Fichier de données erroné ou absent", vbCritical, "Erreur"};
inline const RecordingUiServices::Box kCopyError{"Problème lors de la copie de fichiers", vbCritical, "Erreur"};
inline const RecordingUiServices::Box kLaunchError{"Répertoire mal choisi ou fichier absent", vbCritical, "Erreur"};

// A path as the program writes paths: UTF-8.
std::string Utf8(const fs::path& path);
fs::path PathFromUtf8(std::string_view utf8);

void WriteFile(const fs::path& path, std::string_view bytes);
std::string ReadFile(const fs::path& path);

// True while this process holds the file open: a descriptor left on it keeps
// a player's catalogue from being replaced or removed under Windows.
bool HeldOpen(const fs::path& path);

// The next field's text, as the program makes it. Raises error 62 past the
// end and then leaves out as it was.
void ReadField(CatalogueReader& reader, std::string& out);

// The folder this test program runs from, where the stand-in game is built.
fs::path ProgramFolder();
// The stand-in game: it writes "started.txt" beside itself when it runs.
fs::path TestGameProgram();

// What a folder can hold where a regular file is expected: a named pipe
// (reading it waits for a writer), a link to /dev/zero (it never ends), a
// link to a folder; and a link to a file, named as the test wants.
enum class SpecialFile { NamedPipe, LinkToEndlessDevice, LinkToFolder, LinkToFile };
const char* SpecialFileName(SpecialFile kind);

// Makes one at `at` for the object's life; a link to a folder or a file
// points at `folder`. Made() is false where the system has no such file (Windows,
// outside Wine). Under Wine a Windows program can neither make nor remove
// these, so Unix tools do both; declare it after the folder holding it.
class ScopedSpecialFile {
public:
    ScopedSpecialFile(SpecialFile kind, fs::path at, const fs::path& folder = {});
    ~ScopedSpecialFile();
    ScopedSpecialFile(const ScopedSpecialFile&) = delete;
    ScopedSpecialFile& operator=(const ScopedSpecialFile&) = delete;
    bool Made() const noexcept { return made_; }

private:
    fs::path at_;
    bool made_ = false;
};

// A small disk of its own (a tmpfs of 1 MiB) mounted on a new folder `at`
// for the object's life, to be filled for real. Mounting needs root: where
// it fails, Made() is false and Why() says why.
class ScopedSmallDisk {
public:
    explicit ScopedSmallDisk(fs::path at);
    ~ScopedSmallDisk();
    ScopedSmallDisk(const ScopedSmallDisk&) = delete;
    ScopedSmallDisk& operator=(const ScopedSmallDisk&) = delete;
    bool Made() const noexcept { return made_; }
    const std::string& Why() const noexcept { return why_; }

private:
    fs::path at_;
    bool made_ = false;
    std::string why_;
};

// True where every precondition of a test must hold (the CI, CI=true): a
// missing one is then a failure, not a skip.
bool PreconditionsRequired();

// Ends the test program with a message if the scope lasts longer than the
// limit: a test of something that must not hang fails instead of hanging.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
#ifdef _WIN32
    // The -win32 thread model has no std::thread nor std::mutex: a Windows
    // thread waits on an event the destructor sets.
    void* done_ = nullptr;
    void* thread_ = nullptr;
    unsigned long limitMs_ = 0;
    static unsigned long __stdcall Watch(void* self);
#else
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
#endif
};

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
