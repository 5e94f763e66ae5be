// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/posix/RegularFile.h"

#include "platform/RuntimeError.h"
#include "platform/posix/PosixError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zandrel::posix {

void Fd::Reset(int fd) noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

Fd OpenRegularFile(const std::string& path, struct stat& st)
{
    // Without O_NONBLOCK the open of a named pipe waits for a writer,
    // possibly for ever; with it the open returns at once and fstat tells
    // what the file is.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw RuntimeError(ErrorFromErrno(errno, errFileNotFound));
    if (::fstat(fd.Get(), &st) != 0)
        throw RuntimeError(ErrorFromErrno(errno, errDeviceIO));
    if (!S_ISREG(st.st_mode))
        throw RuntimeError(errPathFileAccess);
    if (const int flags = ::fcntl(fd.Get(), F_GETFL); flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string ReadAtMost(int fd, std::size_t count)
{
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, bytes.data() + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace zandrel::posix
