// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// The first start from the desktop menu: the player points the program at
// the game's folder once, and gets a menu entry for it.

#include <QString>

#include <optional>

namespace zandrel::start {

// Where the dialog opens: the first game under Codemasters in the Wine
// prefix ($WINEPREFIX, else ~/.wine), drive_c/Program Files*/Codemasters/*,
// a "Toca" one first; the home folder when there is none.
QString UsualGameFolder();

// The title of the folder dialog.
inline constexpr const char* kChooseFolderTitle = "Choisir le dossier du jeu";

// Asks for the game folder, in French down to the dialog's buttons (Qt's own
// translations, for the dialog's life only: the windows that follow are the
// same as on any other start). Empty when the player cancels.
std::optional<QString> ChooseGameFolder();

} // namespace zandrel::start
