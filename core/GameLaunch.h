// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/ProgramMachine.h"
#include "platform/Runtime.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zandrel {

// Starts the game under gameDirectory, brings it to the front and ends the
// program. When the game cannot be started, "Répertoire mal choisi ou fichier
// absent" is shown and the program stays; so it is when the game has already
// ended with a failure status before any window of it was found. A game that
// starts without a window to bring forward (still running, or ended with
// status 0) ends the program all the same, silently.
// Before anything starts, a game that the system's Wine cannot run is told
// (kCannotRunText) and the program stays.
void LaunchGame(std::string_view gameDirectory, Runtime& rt);

// Whether a program built for `machine` can run with the Wine the system
// offers: a 32-bit program needs Wine's 32-bit support. What cannot be told
// (no PE header, no Wine or a Wine of unknown layout) is left to the start.
bool WineCanRun(std::optional<std::uint16_t> machine, Wine32Bit wine);

// The box for a game the system's Wine cannot run: what to install, where
// the player of the usual directory box would look for another folder.
inline constexpr const char* kCannotRunText =
    "Le jeu ne peut pas être lancé : c'est un programme Windows 32 bits, et le Wine de ce système "
    "n'a pas sa prise en charge 32 bits.\n\n"
    "Sur Debian ou Ubuntu, installez le paquet wine32:i386 en tant que root :\n"
    "dpkg --add-architecture i386 && apt-get update && apt-get install wine32:i386";
inline constexpr const char* kCannotRunTitle = "Erreur";

} // namespace zandrel
