// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/DirectoryReading.h"

#include "platform/FsPath.h"
#include "platform/RuntimeError.h"

#include <filesystem>

namespace zandrel {

const char kPathSeparator = '/';

std::vector<std::string> ReadSubdirectories(std::string_view directory)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // With skip_permission_denied, a folder that may not be opened yields an empty list and no
    // error.
    fs::directory_iterator it(FsPath(directory), fs::directory_options::skip_permission_denied, error);
    if (error)
        throw RuntimeError(errDeviceUnavailable);
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            throw RuntimeError(errDeviceUnavailable);
        std::error_code kind;
        // is_directory follows symbolic links, so a link to a folder is listed; an entry whose
        // kind cannot be told is left out without failing the whole listing.
        if (it->is_directory(kind))
            names.push_back(Utf8Of(it->path().filename()));
    }
    // A failed increment turns the iterator into the end one and so leaves the loop; without this
    // check a partial list would pass for a whole one.
    if (error)
        throw RuntimeError(errDeviceUnavailable);
    return names;
}

std::string FileSystemRootOf(std::string_view path)
{
    return Utf8Of(FsPath(path).root_path());
}

} // namespace zandrel
