// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// Desktop menu entries, one per game folder: "Zandrel (Toca2)" starts the
// program in that folder, the way a player starts it from the menu.

#include <string>

namespace zandrel::start {

// Where this user's menu entries live: $XDG_DATA_HOME/applications, or
// ~/.local/share/applications when XDG_DATA_HOME is unset, empty or relative.
std::string ApplicationsFolder();

// The entry's file for a game folder (a real, absolute path): one name per
// folder, so the same folder always comes back to the same entry.
std::string MenuEntryPath(const std::string& gameFolder);

// The entry's title: "Zandrel (Toca2)", after the folder's name. When
// another game's entry already bears that title, the prefix the game lies
// in tells them apart, "Zandrel (Toca2, .wine-toca2)" (the folder above the
// game's when it lies in no prefix), and failing that the whole folder
// above it.
std::string MenuEntryTitle(const std::string& gameFolder);

// The entry's text: titled `title`, starting `program` in the folder and
// with it as argument, and shown only while `program` is there (TryExec),
// so that removing the program takes its entries out of the menus.
// `program` is a name found on PATH or a full path.
std::string MenuEntryText(const std::string& gameFolder, const std::string& program, const std::string& title);

// Writes (or replaces) the folder's entry and returns its path; raises a
// StartError when the folder cannot be named in an entry or the file cannot
// be written.
std::string AddToMenu(const std::string& gameFolder, const std::string& program);

// Removes the folder's entry; false when there was none.
bool RemoveFromMenu(const std::string& gameFolder);

// The desktop-entry escapes, exposed for their tests: a value of type
// string, and one argument of Exec (quoted when needed, before the string
// escapes are applied to the whole line).
std::string EscapeString(const std::string& value);
std::string QuoteExecArgument(const std::string& argument);

} // namespace zandrel::start
