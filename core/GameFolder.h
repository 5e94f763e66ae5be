// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

// The game's folder, as TOCA 2 lays it out: the one place that names its
// parts. Everything else (the install, the launch, the elevated helper, the
// Linux program's search) asks here.
namespace zandrel::game {

// The parts, as the game's CD writes them; a copied folder may hold them in
// any letter case.
inline constexpr std::string_view kDataFolder = "Data";
inline constexpr std::string_view kArchiveFolder = "BFAS"; // inside kDataFolder
inline constexpr std::string_view kInstalledArchive = "MainCar7.bfa"; // inside kArchiveFolder
inline constexpr std::string_view kProgramFolder = "Game";
inline constexpr std::string_view kProgramName = "toca2.exe"; // inside kProgramFolder

// Paths under the folder the player chose, built as GamePath builds them.
std::string ArchiveFolderPath(std::string_view gameDirectory);
std::string ArchivePath(std::string_view gameDirectory, std::string_view archiveName); // a catalogue's name
std::string InstalledArchivePath(std::string_view gameDirectory);
std::string ProgramPath(std::string_view gameDirectory);

// True when a path (either separator) ends in the archive folder,
// "...\Data\BFAS", its two names in any ASCII letter case, and nothing after.
bool EndsInArchiveFolder(std::string_view path);

// True when a name is the installed archive's, in any ASCII letter case.
bool IsInstalledArchiveName(std::string_view name);

// The game's folder above an archive folder path ("C:\Jeux\Toca\Data\BFAS"
// gives "C:\Jeux\Toca"), "" when the path does not end in one.
std::string_view GameDirectoryOf(std::string_view archiveFolder);

} // namespace zandrel::game
