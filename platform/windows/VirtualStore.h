// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace zandrel::windows {

// Windows virtualizes an old program, such as the game: run by a user who is
// not elevated, its writes into the Program Files folders, the Windows
// folder or ProgramData go to a copy of its own in the user's VirtualStore,
// and its reads see that copy first.

// The VirtualStore copy's path for a full path in a virtualized folder
// (%LOCALAPPDATA%\VirtualStore\ and the path without its drive), or "" for
// a path that Windows never virtualizes.
std::wstring VirtualStorePath(const std::wstring& fullPath);

// True when the player has marked the program to run as administrator: its
// compatibility layers (for the user or for the machine) name RUNASADMIN.
// Such a program is elevated, so never virtualized.
bool RunsAsAdministrator(const std::wstring& program);

// What a copy over a game's Data\BFAS\MainCar7.bfa reads and writes: the
// file the game reads, and the pack's archive where it is.
struct GameCopy {
    std::wstring source;
    std::wstring destination;
    bool virtualStore = false; // the destination is the game's VirtualStore copy
};

// Where the game reads its file: the VirtualStore copy when there is one and
// the game is not run as administrator, else the file itself. An archive that
// exists only in the VirtualStore is read from there. Paths that are not a
// game's stay as they are.
GameCopy WhereTheGameReads(const std::wstring& source, const std::wstring& destination);

} // namespace zandrel::windows
