// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace zandrel::windows {

// Windows virtualizes an old program (no manifest): run by a user who is not
// elevated, its writes into the Program Files folders, the Windows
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

// True when the program's own manifest asks for an execution level
// (requestedExecutionLevel), which switches its virtualization off.
bool AsksForALevel(const std::wstring& program);

} // namespace zandrel::windows
