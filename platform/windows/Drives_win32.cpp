#include "platform/Drives.h"

#include "platform/FsPath.h"

#include <filesystem>

namespace zandrel {

std::string WorkingDirectory()
{
    std::error_code error;
    return Utf8Of(std::filesystem::current_path(error));
}

// A first list: the working directory's drive alone. The machine's drives
// come with the Windows windows.
std::vector<DriveInfo> ListDrives()
{
    const std::string cwd = WorkingDirectory();
    std::string letter = cwd.size() >= 2 && cwd[1] == ':' ? cwd.substr(0, 2) : std::string("C:");
    std::string text = letter;
    text[0] = static_cast<char>(text[0] >= 'A' && text[0] <= 'Z' ? text[0] + 32 : text[0]);
    return {DriveInfo{text, letter + "\\"}};
}

} // namespace zandrel
