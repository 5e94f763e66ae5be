// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/InputFile.h"

#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"
#include "platform/posix/PosixError.h"
#include "platform/posix/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel {
namespace {

// Gives the block its memory in one step: left to read(), a large file
// would take one page fault a page (a fifth of the read). Kernels before
// Linux 5.14 refuse the advice, and the faults then come as before.
void MakePages(char* block, std::size_t size) noexcept
{
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(block) + size;
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)size;
#endif
}

} // namespace

FileBytes ReadWholeFile(std::string_view path)
{
    struct stat st;
    const posix::Fd fd = posix::OpenRegularFile(posix::ResolvePath(path), st);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kLargestInputFile)
        throw RuntimeError(errOutOfMemory);

    // The file is read as fstat found it: bytes appended meanwhile are not
    // read, so the memory needed is known before the first read. It is read
    // with read(), not mapped: a file cut short by another program while it
    // is mapped would end this one with SIGBUS.
    FileBytes data(static_cast<std::size_t>(st.st_size));
    MakePages(data.Data(), data.Size());
    std::size_t got = 0;
    while (got < data.Size()) {
        const ssize_t n = ::read(fd.Get(), data.Data() + got, data.Size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw RuntimeError(posix::ErrorFromErrno(errno, errDeviceIO));
        }
        if (n == 0)
            break; // it shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    data.Shrink(got);
    return data;
}

} // namespace zandrel
