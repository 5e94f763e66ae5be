// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel {

// The player's folder as it is, then relative ("\Data\BFAS\MainCar7.bfa")
// with its backslashes made separators: on Linux a backslash in the
// player's own folder names is a character like any other.
std::string GamePath(std::string_view gameDirectory, std::string_view relative);

// Whether a catalogue's archive name can only name a file inside the
// archive folder, decided by the name alone since a catalogue comes from
// anywhere: no parent step (".." or dots and blanks Windows reads as one),
// no root or device path, no drive, no device name ("NUL.bfa", "COM1").
bool IsArchiveName(std::string_view name);

} // namespace zandrel
