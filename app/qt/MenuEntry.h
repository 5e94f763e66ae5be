// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// Desktop menu entries, one per game folder: "Zandrel (Toca2)" starts the
// program in that folder, the way a player starts it from the menu.

#include <string>

namespace zandrel::start {

// The user's home: $HOME, or the password database's when it is unset or
// empty; a StartError when neither names one.
std::string HomeFolder();

// Where this user's menu entries live: $XDG_DATA_HOME/applications, or
// ~/.local/share/applications when XDG_DATA_HOME is unset, empty or relative.
std::string ApplicationsFolder();

// The key of an entry that names its game folder.
inline constexpr const char* kFolderKey = "X-Zandrel-Folder";

// The entry's file for a game folder (a real, absolute path): the entry
// that names that folder, else one named by the folder's digest
// (DigestEntryPath), so the same folder always comes back to the same entry.
std::string MenuEntryPath(const std::string& gameFolder);
std::string DigestEntryPath(const std::string& gameFolder);

// An entry of a game folder that is gone and bore the same name as this
// one (the game moved here, and was chosen again from the first start);
// empty when there is none.
std::string StaleEntryFor(const std::string& gameFolder);

// The game folder an entry file names; empty when it names none or is no
// regular file.
std::string EntryFolder(const std::string& entry);

// The entry's title: "Zandrel (Toca2)", after the folder's name. When
// another game's entry already bears that title, the prefix the game lies
// in tells them apart, "Zandrel (Toca2, .wine-toca2)" (the folder above the
// game's when it lies in no prefix), and failing that the whole folder
// above it.
std::string MenuEntryTitle(const std::string& gameFolder);

// The same, for the entry written at `entry` (its own title does not count).
std::string TitleFor(const std::string& entry, const std::string& gameFolder);

// The entry's text: titled `title`, starting `program` with the folder as
// argument (the program makes it its working folder: a launcher given a
// Path= that is gone would fail before the program could say so), and
// shown only while `program` is there (TryExec), so that removing the
// program takes its entries out of the menus. `program` is a name found on
// PATH or a full path.
std::string MenuEntryText(const std::string& gameFolder, const std::string& program, const std::string& title);

// Writes (or replaces) the folder's entry and returns its path; raises a
// StartError when the folder cannot be named in an entry or the file cannot
// be written, or when something other than a regular file has the entry's
// name (a link, a pipe: it is left as it is).
std::string AddToMenu(const std::string& gameFolder, const std::string& program);

// The same into a given entry file: a moved game's entry, made to name its
// new folder.
std::string WriteMenuEntry(const std::string& entry, const std::string& gameFolder, const std::string& program);

// Removes the folder's entry; false when there was none (or something other
// than a regular file has its name).
bool RemoveFromMenu(const std::string& gameFolder);

// The desktop-entry escapes, exposed for their tests: a value of type
// string, and one argument of Exec (quoted when needed, before the string
// escapes are applied to the whole line).
std::string EscapeString(const std::string& value);
std::string UnescapeString(const std::string& value);
std::string QuoteExecArgument(const std::string& argument);

} // namespace zandrel::start
