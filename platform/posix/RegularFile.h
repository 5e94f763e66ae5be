// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace zandrel::posix {

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) noexcept : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    int Get() const noexcept { return fd_; }
    void Release() noexcept { fd_ = -1; }
    void Reset(int fd = -1) noexcept;

private:
    int fd_;
};

// Opens a file that the program only reads (the catalogue, a pack's archive)
// and fills st. Only a regular file has an end: a named pipe may never send
// one and a device such as /dev/zero never does, so anything else raises 75
// at once, and the open never waits for a pipe's writer. Raises the file
// system's error when it cannot be opened (53 when it is missing).
Fd OpenRegularFile(const std::string& path, struct stat& st);

// Reads up to count bytes from fd, fewer where the file ends first or a read
// fails; what was read.
std::string ReadAtMost(int fd, std::size_t count);

} // namespace zandrel::posix
