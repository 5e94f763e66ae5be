#include "platform/InputFile.h"

#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel {

std::string ReadWholeFile(std::string_view path)
{
    const std::string native = posix::ResolvePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw RuntimeError(posix::ErrorFromErrno(errno, errFileNotFound));
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw RuntimeError(errPathFileAccess);
    }
    std::string data;
    try {
        data.resize(S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0);
        std::size_t got = 0;
        char spill[65536];
        for (;;) {
            // Read straight into the string while the size from fstat holds,
            // then into a small buffer, so a file that grew is still read whole
            // without reallocating a large one.
            char* to = got < data.size() ? data.data() + got : spill;
            const std::size_t room = got < data.size() ? data.size() - got : sizeof spill;
            const ssize_t n = ::read(fd, to, room);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw RuntimeError(posix::ErrorFromErrno(errno, errDeviceIO));
            }
            if (n == 0)
                break;
            if (to == spill) {
                data.resize(got);
                data.append(spill, static_cast<std::size_t>(n));
            }
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return data;
}

} // namespace zandrel
