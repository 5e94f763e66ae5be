#include "platform/Drives.h"

#include "platform/FsPath.h"

#include <filesystem>

namespace zandrel {

std::string WorkingDirectory()
{
    std::error_code error;
    return Utf8Of(std::filesystem::current_path(error));
}

// A first list: the root alone. The mounted volumes come with the Linux
// windows.
std::vector<DriveInfo> ListDrives()
{
    return {DriveInfo{"/", "/"}};
}

} // namespace zandrel
