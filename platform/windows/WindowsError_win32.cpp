// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/windows/WindowsError.h"

#include "platform/RuntimeError.h"

#include <windows.h>

namespace zandrel::windows {

// Groups system error codes under the run time's error numbers, with errPathFileAccess for a code
// that has no case. Only ERROR_FILE_NOT_FOUND depends on the caller, who passes the number to give
// for it: a missing folder on the way arrives as ERROR_PATH_NOT_FOUND and gives errPathNotFound,
// whatever whenMissing is.
int ErrorFromLastError(unsigned long code, int whenMissing)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return whenMissing;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME: return errPathNotFound;
    case ERROR_INVALID_NAME: return errBadFileNameOrNumber;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return errPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return errDiskFull;
    case ERROR_NOT_READY: return errDiskNotReady;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return errDeviceIO;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_UNRECOGNIZED_VOLUME: return errDeviceUnavailable;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return errOutOfMemory;
    default: return errPathFileAccess;
    }
}

} // namespace zandrel::windows
