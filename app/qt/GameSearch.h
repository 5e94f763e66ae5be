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

// How far a search goes. A home folder can hold hundreds of thousands of
// folders, a prefix's drive_c links to the home folder and beyond, and a
// mount can stop answering: the search is cut short by depth and by time,
// whichever comes first, and never keeps the caller waiting past its time.
struct GameSearchLimits {
    // Levels of folders opened below a prefix's drive_c: "Program Files
    // (x86)/Codemasters/TOCA 2" is 3, "users/NAME/Games/Toca2" is 4.
    int prefixDepth = 4;
    // Levels opened below ~/Games, and below the home folder itself.
    int gamesDepth = 3;
    int homeDepth = 2;
    // The dialog opens after the search: it must stay well under what a
    // player notices as a slow start.
    std::chrono::steady_clock::duration budget = std::chrono::milliseconds(300);
};

struct GameSearchResult {
    std::vector<std::string> folders;
    // The time ran out (or a file system kept the search waiting) before
    // every place was looked through: the game may be elsewhere.
    bool cutShort = false;
};

// The game folders found, each once (two paths to the same folder count
// once, under the first seen), in the order of these places:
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
// Each place is walked breadth first, shallow folders before deep ones and
// in name order (letters before their case, as a file manager sorts them),
// with its share of the time: what the places before it left, split
// among the places still to come, so that one huge prefix cannot starve the
// others; the home folder's walk comes last, and time left over then goes
// back to the places cut short. A folder that cannot be read is passed
// over, a link is followed only to a folder not yet seen (so a loop of
// links ends), and a game folder is not looked into. In a prefix, Wine's
// own drive_c/windows is passed over, and so are links into the home
// folder (Wine's, from drive_c/users/NAME), which the home folder's own
// search names as the player knows them.
// The search runs on a thread of its own: at the end of the budget the
// caller gets what was found so far, even when a file system (a dead
// network or FUSE mount) holds that thread in a call that never returns;
// the thread is then left to end on its own, and its results dropped.
GameSearchResult FindGameFolders(const std::string& home, const std::string& winePrefix,
                                 const GameSearchLimits& limits = {});

// A game folder holds Game/toca2.exe and Data/BFAS, in any letter case, as
// a folder copied from the CD ("GAME/TOCA2.EXE") has them.
bool IsGameFolder(const std::string& folder);

// Whether the folder holds the catalogue, Pack.dat, in any letter case, as
// the program looks it up.
bool HoldsCatalogue(const std::string& folder);

} // namespace zandrel::start
