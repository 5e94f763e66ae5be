// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// Where a Linux player's copy of the game may be: in one of the Wine
// prefixes the usual tools make (plain Wine, winetricks, Bottles,
// PlayOnLinux, CrossOver, Lutris, Steam), or copied from the CD into
// ~/Games or the home folder. Most of these are hidden folders, which a
// folder dialog does not show: the first start looks for the game before it
// asks, and offers what it found.

#include <chrono>
#include <string>
#include <vector>

namespace zandrel::start {

// How far a search goes. A home folder can hold thousands of folders, and
// a prefix's drive_c links to the home folder and beyond: the search is cut
// short by depth and by time, whichever comes first.
struct GameSearchLimits {
    // Levels of folders opened below a prefix's drive_c: "Program Files
    // (x86)/Codemasters/TOCA 2" is 3, "users/NAME/Games/Toca2" is 4.
    int prefixDepth = 4;
    // Levels opened below ~/Games, and below the home folder itself.
    int gamesDepth = 3;
    int homeDepth = 2;
    // The dialog opens after the search: it must stay well under what a
    // player notices as a slow start.
    std::chrono::steady_clock::duration budget = std::chrono::milliseconds(200);
};

// The game folders found, each once (two paths to the same folder count
// once, under the first), in this order:
//   1. $WINEPREFIX (`winePrefix`, when not empty), then ~/.wine;
//   2. the other ~/.wine* prefixes (~/.wine-toca2, ~/.wine32...);
//   3. winetricks (~/.local/share/wineprefixes/*), Bottles
//      (~/.local/share/bottles/bottles/*, then its Flatpak's), PlayOnLinux
//      (~/.PlayOnLinux/wineprefix/*), CrossOver (~/.cxoffice/*);
//   4. Lutris (~/Games/*, the folder itself or its "prefix" folder), then
//      ~/Games as a plain folder;
//   5. Steam's Proton (steamapps/compatdata/*/pfx under ~/.steam/steam and
//      ~/.local/share/Steam);
//   6. the home folder's own visible folders.
// Within a place, prefixes and folders go in name order (letters before
// their case, as a file manager sorts them), depth first. A folder that
// cannot be read is passed over, a link is followed only to a folder not
// yet seen (so a loop of links ends), and a game folder is not looked into.
// In a prefix, Wine's own drive_c/windows is passed over, and so are links
// into the home folder (Wine's, from drive_c/users/NAME), which the home
// folder's own search names as the player knows them.
std::vector<std::string> FindGameFolders(const std::string& home, const std::string& winePrefix,
                                         const GameSearchLimits& limits = {});

// A game folder holds Game/toca2.exe and Data/BFAS, in any letter case, as
// a folder copied from the CD ("GAME/TOCA2.EXE") has them.
bool IsGameFolder(const std::string& folder);

// Whether the folder holds the catalogue, Pack.dat, in any letter case, as
// the program looks it up.
bool HoldsCatalogue(const std::string& folder);

} // namespace zandrel::start
