// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/InputFile.h"

#include "platform/LargePages.h"
#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"
#include "platform/posix/PosixError.h"
#include "platform/posix/RegularFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel {

std::string ReadWholeFile(std::string_view path)
{
    struct stat st;
    const posix::Fd fd = posix::OpenRegularFile(posix::ResolvePath(path), st);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kLargestInputFile)
        throw RuntimeError(errOutOfMemory);

    // The file is read as fstat found it: bytes appended meanwhile are not
    // read, so the memory needed is known before the first read.
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    PreferLargePages(data.data(), data.capacity());
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd.Get(), data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw RuntimeError(posix::ErrorFromErrno(errno, errDeviceIO));
        }
        if (n == 0)
            break; // it shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

} // namespace zandrel
