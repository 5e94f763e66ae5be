// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel::windows {

// Zandrel.exe started with this option is the elevated helper of one copy,
// for a game folder that the player's own rights cannot write into.
inline constexpr std::wstring_view kElevatedCopyOption = L"--zandrel-elevated-copy";

// The copy routine itself, where it is told: the old file stays whole until
// the new one takes its place. FileCopy runs it once it knows where the game
// reads, and the helper runs nothing else. Raises FileCopy's errors.
void CopyInPlace(const std::wstring& source, const std::wstring& destination);

// The helper's command line (after the program) for one copy.
std::wstring ElevatedCopyParameters(const std::wstring& source, const std::wstring& destination);

// True when the command line asks for the helper.
bool IsElevatedCopyRequest(std::wstring_view commandLine);

// Runs the one copy that the command line asks for and returns its error
// number, 0 when it is whole. It takes only a copy of a file of a Data\BFAS
// folder over that same folder's MainCar7.bfa, given as full paths; any
// other request is refused with 52 before anything is touched.
int RunElevatedCopyRequest(std::wstring_view commandLine);

} // namespace zandrel::windows
