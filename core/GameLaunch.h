// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/Runtime.h"

#include <string_view>

namespace zandrel {

// Starts the game under gameDirectory, brings it to the front and ends the
// program. When the game cannot be started, "Répertoire mal choisi ou fichier
// absent" is shown and the program stays; so it is when the game has already
// ended with a failure status before any window of it was found. A game that
// starts without a window to bring forward (still running, or ended with
// status 0) ends the program all the same, silently.
void LaunchGame(std::string_view gameDirectory, Runtime& rt);

} // namespace zandrel
