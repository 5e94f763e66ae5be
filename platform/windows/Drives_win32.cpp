// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Drives.h"

#include "platform/windows/WindowsError.h"
#include "platform/windows/WideText.h"

#include <windows.h>

#include <memory>

namespace zandrel {
namespace {

// A drive without a medium fails quietly instead of putting up the system's
// "no disk" box: on this thread only, never in the process's mode, which the
// game started later would inherit.
void QuietErrorsOnThisThread()
{
    ::SetThreadErrorMode(::GetThreadErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, nullptr);
}

// One drive's label query. A network drive whose server has gone can take
// long to answer: it runs on a thread of its own, which keeps its share of
// the query alive past the list's short wait. Shared by a count of its own
// (std::shared_ptr would bring the library's locks and type checks).
struct LabelQuery {
    wchar_t root[4] = L"?:\\";
    wchar_t label[MAX_PATH + 1] = {};
    bool ok = false;
    LONG owners = 1;

    void Run()
    {
        ok = ::GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) != 0;
    }
};

struct QueryRelease {
    void operator()(LabelQuery* query) const noexcept
    {
        if (::InterlockedDecrement(&query->owners) == 0)
            delete query;
    }
};
using QueryShare = std::unique_ptr<LabelQuery, QueryRelease>;

DWORD WINAPI QueryLabel(void* parameter)
{
    const QueryShare query(static_cast<LabelQuery*>(parameter));
    QuietErrorsOnThisThread();
    query->Run();
    return 0;
}

struct HandleCloser {
    void operator()(HANDLE handle) const noexcept { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The query on a thread of its own, or nullptr when none could be started.
UniqueHandle StartQuery(LabelQuery& query)
{
    ::InterlockedIncrement(&query.owners); // the thread's share
    UniqueHandle thread(
        ::CreateThread(nullptr, 64 * 1024, QueryLabel, &query, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread)
        ::InterlockedDecrement(&query.owners); // the list's share is left
    return thread;
}

constexpr DWORD kLabelWaitMs = 1000;

} // namespace

std::string WorkingDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return windows::Narrow(buffer);
        }
        buffer.resize(n);
    }
}

std::vector<DriveInfo> ListDrives()
{
    // Here and in every later directory read of this thread.
    QuietErrorsOnThisThread();

    const DWORD mask = ::GetLogicalDrives();
    struct Pending {
        QueryShare query;
        UniqueHandle thread;
    };
    std::vector<Pending> pending;
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i)))
            continue;
        QueryShare query(new LabelQuery);
        query->root[0] = static_cast<wchar_t>(L'A' + i);
        // A drive without a medium answers at once; only a query that can
        // hang is worth a thread.
        const UINT type = ::GetDriveTypeW(query->root);
        UniqueHandle thread;
        if (type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN)
            thread = StartQuery(*query);
        if (!thread)
            query->Run();
        pending.push_back({std::move(query), std::move(thread)});
    }

    const DWORD deadline = ::GetTickCount() + kLabelWaitMs;
    std::vector<DriveInfo> drives;
    for (const Pending& p : pending) {
        bool answered = true;
        if (p.thread) {
            const DWORD now = ::GetTickCount();
            const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
            answered = ::WaitForSingleObject(p.thread.get(), left) == WAIT_OBJECT_0;
        }
        const LabelQuery& query = *p.query;
        DriveInfo drive;
        drive.text = std::string(1, static_cast<char>('a' + (query.root[0] - L'A'))) + ":";
        if (answered && query.ok && query.label[0]) {
            drive.text += " [" + windows::Narrow(query.label) + "]";
        }
        drive.root = std::string(1, static_cast<char>(query.root[0])) + ":\\";
        drives.push_back(std::move(drive));
    }
    return drives;
}

// A drive that is not ready says so when its folders are read.
bool DriveIsThere(const DriveInfo&)
{
    return true;
}

} // namespace zandrel
