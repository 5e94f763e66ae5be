// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Drives.h"

#include "platform/Text.h"

#include <windows.h>

#include <memory>

namespace zandrel {
namespace {

// One drive's label query. A network drive whose server has gone can take
// a long time to answer, so each query runs on a thread of its own and the
// list waits for them a short while only; a query that is still running
// keeps its own share of this block alive.
struct LabelQuery {
    wchar_t root[4] = L"?:\\";
    wchar_t label[MAX_PATH + 1] = {};
    bool ok = false;
    volatile LONG references = 2; // the list and the thread
};

void Release(LabelQuery* query)
{
    if (::InterlockedDecrement(&query->references) == 0)
        delete query;
}

DWORD WINAPI QueryLabel(void* parameter)
{
    auto* query = static_cast<LabelQuery*>(parameter);
    query->ok = ::GetVolumeInformationW(query->root, query->label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) != 0;
    Release(query);
    return 0;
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
            return Utf16ToUtf8(std::u16string(buffer.begin(), buffer.end()));
        }
        buffer.resize(n);
    }
}

std::vector<DriveInfo> ListDrives()
{
    // A drive without a medium must fail quietly, here and in every later
    // directory read, instead of putting up the system's "no disk" box.
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    const DWORD mask = ::GetLogicalDrives();
    std::vector<LabelQuery*> queries;
    std::vector<HANDLE> threads;
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i)))
            continue;
        auto* query = new LabelQuery;
        query->root[0] = static_cast<wchar_t>(L'A' + i);
        // A drive without a medium answers at once; only a query that can
        // hang is worth a thread.
        const UINT type = ::GetDriveTypeW(query->root);
        HANDLE thread = nullptr;
        if (type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN)
            thread = ::CreateThread(nullptr, 64 * 1024, QueryLabel, query, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (!thread)
            QueryLabel(query); // on this thread
        queries.push_back(query);
        threads.push_back(thread);
    }

    const DWORD deadline = ::GetTickCount() + kLabelWaitMs;
    std::vector<DriveInfo> drives;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        LabelQuery* query = queries[i];
        bool answered = true;
        if (threads[i]) {
            const DWORD now = ::GetTickCount();
            const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
            answered = ::WaitForSingleObject(threads[i], left) == WAIT_OBJECT_0;
            ::CloseHandle(threads[i]);
        }
        const char letter = static_cast<char>('a' + (query->root[0] - L'A'));
        DriveInfo drive;
        drive.text = std::string(1, letter) + ":";
        if (answered && query->ok && query->label[0]) {
            const std::wstring label(query->label);
            drive.text += " [" + Utf16ToUtf8(std::u16string(label.begin(), label.end())) + "]";
        }
        drive.root = std::string(1, static_cast<char>(query->root[0])) + ":\\";
        drives.push_back(std::move(drive));
        if (threads[i])
            Release(query);
        else
            delete query;
    }
    return drives;
}

// A drive that is not ready says so when its folders are read.
bool DriveIsThere(const DriveInfo&)
{
    return true;
}

} // namespace zandrel
