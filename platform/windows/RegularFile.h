// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

#include <string>

namespace zandrel::windows {

// Closes a handle on every way out.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) noexcept : h_(h) {}
    Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = INVALID_HANDLE_VALUE; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            Close();
            h_ = other.h_;
            other.h_ = INVALID_HANDLE_VALUE;
        }
        return *this;
    }
    ~Handle() { Close(); }
    HANDLE Get() const noexcept { return h_; }
    bool Valid() const noexcept { return h_ != INVALID_HANDLE_VALUE; }
    void Close() noexcept
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// Opens a file that the program only reads (the catalogue, a pack's archive),
// for reading from its start. Only a file on a disk has an end: a pipe or a
// device (Wine opens a Unix named pipe or device named through Z: as one)
// might never give one, so anything else raises 75 at once, as a folder does.
// Raises the system's error when it cannot be opened (53 when it is missing).
Handle OpenRegularFile(const std::wstring& path);

} // namespace zandrel::windows
