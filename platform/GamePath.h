// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel {

// The path of one of the game's files: the folder the player chose, taken as
// it is, then a path under it written with backslashes, as the program and
// the catalogue write them ("\Data\BFAS\MainCar7.bfa"). On Windows the two
// are simply joined. On Linux the folder is a Linux path, whose names may
// hold a backslash like any other character, so only the part under it has
// its backslashes turned into separators.
std::string GamePath(std::string_view gameDirectory, std::string_view relative);

// Whether a catalogue's archive name can only name a file of the game's
// archive folder, or of a folder inside it. A catalogue comes from anywhere,
// so this is decided by the name alone, the same way on every system: it is
// refused when it holds a parent step ("..", or a name of dots and blanks
// that Windows may read as one), begins at a root ("\x", "/x", and so every
// device path: "\\?\C:\x", "\\.\pipe\x"), names a drive ("C:x", "C:\x"), or
// names one of the devices Windows keeps in every folder ("CON", "NUL.bfa",
// "COM1", ...). Links inside the folder are followed as the player made them.
bool IsArchiveName(std::string_view name);

// Equal when only the case of ASCII letters differs: how the game's own
// names and Windows' device names are compared, on every system alike.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace zandrel
