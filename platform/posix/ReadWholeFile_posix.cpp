#include "platform/InputFile.h"

#include "platform/LargePages.h"
#include "platform/RuntimeError.h"
#include "platform/posix/PathResolver.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const noexcept { return fd_; }

private:
    int fd_;
};

} // namespace

std::string ReadWholeFile(std::string_view path)
{
    const std::string native = posix::ResolvePath(path);
    // Opening a named pipe without O_NONBLOCK waits for a writer, possibly for
    // ever; with it the open returns at once and fstat tells what it is.
    const Descriptor fd(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw RuntimeError(posix::ErrorFromErrno(errno, errFileNotFound));
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        throw RuntimeError(posix::ErrorFromErrno(errno, errDeviceIO));
    // Only a regular file has an end: a pipe may never deliver one and a
    // device such as /dev/zero never does.
    if (!S_ISREG(st.st_mode))
        throw RuntimeError(errPathFileAccess);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kLargestInputFile)
        throw RuntimeError(errOutOfMemory);
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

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
