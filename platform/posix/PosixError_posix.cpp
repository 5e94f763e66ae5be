// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/posix/PosixError.h"

#include "platform/RuntimeError.h"

#include <cerrno>

namespace zandrel::posix {

// Sorts an errno value into a run-time error number with a single switch; it never reads errno
// itself, so the caller passes the value before another call can overwrite it.
int ErrorFromErrno(int err, int whenMissing)
{
    switch (err) {
    case ENOENT: return whenMissing;
    case ENOTDIR: return errPathNotFound;
    case EACCES:
    case EPERM: return errPermissionDenied;
    case ENOSPC:
    case EDQUOT: return errDiskFull;
    case EIO: return errDeviceIO;
    case ENOMEM: return errOutOfMemory;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return errDeviceUnavailable;
    case EBUSY:
    case ETXTBSY: return errPermissionDenied;
    // Every unlisted value ends here, such as EROFS or ELOOP, and so does 0: call this only after
    // a failure.
    default: return errPathFileAccess;
    }
}

} // namespace zandrel::posix
