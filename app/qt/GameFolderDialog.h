// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// The first start from the desktop menu: the player points the program at
// the game's folder once, and gets a menu entry for it.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace zandrel::start {

// The game folders of this user's Wine prefixes and game folders (see
// FindGameFolders), for $WINEPREFIX and the home folder, and whether the
// search was cut short.
struct FoundGames {
    QStringList folders;
    bool cutShort = false;
};
FoundGames FoundGameFolders();

// The title of the folder dialog.
inline constexpr const char* kChooseFolderTitle = "Choisir le dossier du jeu";

// Asks for the game folder, in French down to the dialog's buttons (Qt's own
// translations, for the dialog's life only: the windows that follow are the
// same as on any other start). The dialog opens on the first of `games`,
// selected, and lists them all in its side bar; with none it opens on the
// home folder. Two games whose folders bear the same name are told apart
// in the side bar by their prefix's name (or the folder above), as their
// menu entries are. When the search was cut short a line says so. A folder
// without Pack.dat is not taken at once: the player is asked whether to
// choose another or go on with it. Empty when the player cancels.
std::optional<QString> ChooseGameFolder(const QStringList& games, bool searchCutShort = false);
std::optional<QString> ChooseGameFolder(const FoundGames& found);

// The line under a search cut short.
inline constexpr const char* kSearchCutShortText =
    "La recherche du jeu a été écourtée : il peut se trouver dans un dossier qu'elle n'a pas vu.";

// The name a game has in the side bar: its folder's, and for one of two
// games of the same name, "Toca2 (.wine-toca2)".
QString SideBarName(const QString& game, const QStringList& games);

// Tells the player that the game folder a start named is gone (moved or
// removed), before the folder dialog asks where it is now.
void TellFolderGone(const QString& folder);
inline constexpr const char* kFolderGoneText = "Le dossier du jeu « %1 » n'existe plus : le jeu a sans doute été "
                                               "déplacé ou supprimé.";
inline constexpr const char* kFolderGoneDetail = "Choisissez le dossier où il se trouve maintenant.";

// The question asked about a folder without Pack.dat, over `parent` (worded
// for a folder that holds the game all the same when `holdsGame`): true to
// go on with it, false to choose another.
bool GoOnWithoutCatalogue(QWidget* parent, const QString& folder, bool holdsGame = false);

// The texts of that question: for a folder that is no game folder, and for
// one that holds the game but not its catalogue.
inline constexpr const char* kNoCatalogueText = "Le dossier « %1 » ne contient pas Pack.dat, le catalogue des "
                                                "packs de voitures : ce n'est sans doute pas le dossier du jeu.";
inline constexpr const char* kNoCatalogueInGameText =
    "Le dossier « %1 » contient bien le jeu, mais pas Pack.dat, le catalogue des packs de voitures : "
    "sans lui, aucun pack ne pourra être installé.";
inline constexpr const char* kNoCatalogueDetail =
    "Le dossier du jeu est celui qui contient Pack.dat, avec ses dossiers Game et Data.";
inline constexpr const char* kChooseAnother = "Choisir un &autre dossier";
inline constexpr const char* kGoOn = "&Continuer avec ce dossier";

} // namespace zandrel::start
