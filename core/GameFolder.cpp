// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameFolder.h"

#include "platform/GamePath.h"
#include "platform/Text.h"

namespace zandrel::game {
namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Splits the last name off a path: what is before its last separator.
std::string_view TakeLast(std::string_view& path)
{
    // The view is shortened in place, so repeated calls walk up the path: "C:\Jeux\Toca\Data\BFAS"
    // gives "BFAS", then "Data", leaving "C:\Jeux\Toca". A path ending in a separator gives an
    // empty name first.
    std::size_t end = path.size();
    std::size_t i = end;
    while (i > 0 && !IsSeparator(path[i - 1]))
        --i;
    const std::string_view last = path.substr(i, end - i);
    // i - 1 drops the separator too. Without one, the whole path was the name and nothing is left.
    path = i > 0 ? path.substr(0, i - 1) : std::string_view();
    return last;
}

std::string Relative(std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    // Appended piece by piece: GCC 12 warns, wrongly, of an overlapping copy
    // in "\\" + std::string(...) at -O2.
    std::string relative(1, '\\');
    relative += a;
    for (const std::string_view part : {b, c}) {
        // Skipping empty parts avoids a trailing separator: an empty archive name gives
        // "\Data\BFAS".
        if (!part.empty()) {
            relative += '\\';
            relative += part;
        }
    }
    return relative;
}

} // namespace

std::string ArchiveFolderPath(std::string_view gameDirectory)
{
    return GamePath(gameDirectory, Relative(kDataFolder, kArchiveFolder));
}

std::string ArchivePath(std::string_view gameDirectory, std::string_view archiveName)
{
    return GamePath(gameDirectory, Relative(kDataFolder, kArchiveFolder, archiveName));
}

std::string InstalledArchivePath(std::string_view gameDirectory)
{
    return ArchivePath(gameDirectory, kInstalledArchive);
}

std::string ProgramPath(std::string_view gameDirectory)
{
    return GamePath(gameDirectory, Relative(kProgramFolder, kProgramName));
}

bool EndsInArchiveFolder(std::string_view path)
{
    // A bare "Data\BFAS" is refused as well, having no game folder above it.
    return !GameDirectoryOf(path).empty();
}

bool IsInstalledArchiveName(std::string_view name)
{
    return EqualsIgnoringCase(name, kInstalledArchive);
}

std::string_view GameDirectoryOf(std::string_view archiveFolder)
{
    std::string_view rest = archiveFolder;
    // The order matters: each TakeLast shortens rest for the next test, and rest.empty() is
    // meaningful only after both names are removed.
    if (!EqualsIgnoringCase(TakeLast(rest), kArchiveFolder) || !EqualsIgnoringCase(TakeLast(rest), kDataFolder) || rest.empty())
        return {};
    // Still a view into the caller's text, which must outlive it.
    return rest;
}

} // namespace zandrel::game
