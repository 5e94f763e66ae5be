// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "support/TestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zandrel::test {

std::string Utf8(const fs::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

fs::path PathFromUtf8(std::string_view utf8)
{
    // Going through char8_t makes the bytes read as UTF-8 on Windows too, where plain char means
    // the code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + Utf8(path));
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + Utf8(path));
    std::ostringstream s;
    // For an empty file this sets the failbit of s, as nothing is inserted, but str() still
    // returns an empty string.
    s << in.rdbuf();
    return s.str();
}

void ReadField(CatalogueReader& reader, std::string& out)
{
    // Taken before out is cleared, so that a NextField that throws leaves the caller's text alone.
    const CatalogueReader::Field field = reader.NextField();
    out.clear();
    reader.AppendField(out, field);
}

fs::path TestGameProgram()
{
#ifdef _WIN32
    return ProgramFolder() / "zandrel_test_game.exe";
#else
    return ProgramFolder() / "zandrel_test_game";
#endif
}

const char* SpecialFileName(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::NamedPipe: return "NamedPipe";
    case SpecialFile::LinkToEndlessDevice: return "LinkToEndlessDevice";
    case SpecialFile::LinkToFolder: return "LinkToFolder";
    case SpecialFile::LinkToFile: return "LinkToFile";
    }
    return "?";
}

bool PreconditionsRequired()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

namespace {

[[noreturn]] void ReportHang(long long seconds)
{
    std::fprintf(stderr, "Watchdog: the test is still running after %lld s; it hangs\n", seconds);
    std::fflush(stderr);
    // Ends at once, running no destructors or atexit handlers, which could themselves wait on the
    // hung test.
    std::_Exit(3);
}

} // namespace

#ifdef _WIN32
// The event is manual-reset and starts unset. The limit is kept in milliseconds: 5 s becomes 5000.
Watchdog::Watchdog(std::chrono::seconds limit)
    : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , limitMs_(static_cast<unsigned long>(std::chrono::milliseconds(limit).count()))
{
    if (!done_)
        throw std::runtime_error("Watchdog: CreateEventW failed");
    thread_ = CreateThread(nullptr, 0, &Watchdog::Watch, this, 0, nullptr);
    if (!thread_) {
        // The destructor does not run when the constructor throws, so the event is closed here.
        CloseHandle(done_);
        throw std::runtime_error("Watchdog: CreateThread failed");
    }
}

unsigned long __stdcall Watchdog::Watch(void* self)
{
    const auto* watchdog = static_cast<Watchdog*>(self);
    if (WaitForSingleObject(watchdog->done_, watchdog->limitMs_) != WAIT_OBJECT_0)
        ReportHang(watchdog->limitMs_ / 1000);
    return 0;
}

Watchdog::~Watchdog()
{
    SetEvent(done_);
    // The thread still uses done_ and this object, so it must have ended before the handles are
    // closed.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(done_);
}
#else
// thread_ is declared last in the class, so the mutex, condition and flag the lambda uses exist
// before it starts.
Watchdog::Watchdog(std::chrono::seconds limit)
    : thread_([this, limit] {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wakeups and a finish that comes before the wait starts.
        if (!done_.wait_for(lock, limit, [this] { return finished_; }))
            ReportHang(static_cast<long long>(limit.count()));
    })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the change cannot fall between the watcher's check and its sleep
        // and lose the notification.
        finished_ = true;
    }
    done_.notify_one();
    thread_.join();
}
#endif

TemporaryFolder::TemporaryFolder()
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (;;) {
        path_ = fs::temp_directory_path()
            / ("zandrel-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
        // False means the folder already existed, so another name is tried; the counter separates
        // names within one process.
        if (fs::create_directory(path_))
            break;
    }
    previous_ = fs::current_path();
    fs::current_path(path_);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Windows refuses to remove a working directory, so the process leaves it first. Errors are
    // ignored, as a destructor must not throw.
    fs::current_path(previous_, ignored);
    // Read-only files must not keep the folder from going.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // A link's permissions are its target's: a link to /dev/zero must
        // not change the device.
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

} // namespace zandrel::test
