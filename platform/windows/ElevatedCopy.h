// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace zandrel::windows {

// Zandrel.exe started with this option is the elevated helper of one copy,
// for a folder that the player's own rights cannot write into. What such a
// request may copy is the core's to decide (core/ElevatedCopy.h).
inline constexpr std::wstring_view kElevatedCopyOption = L"--zandrel-elevated-copy";

// The helper's command line (after the program) for one copy.
std::wstring ElevatedCopyParameters(const std::wstring& source, const std::wstring& destination);

// True when the command line asks for the helper.
bool IsElevatedCopyRequest(std::wstring_view commandLine);

// Reads the request, exactly: the option, a blank, the quoted source, a
// blank, the quoted destination, and nothing more.
bool ParseElevatedCopyRequest(std::wstring_view commandLine, std::wstring& source, std::wstring& destination);

// A full path in its plain form: a drive's or a share's, no "\\?\" or "\\.\"
// device form, no stream ("name:stream"), no wildcard, no empty, "." or ".."
// part, no part ending in a dot or a blank (the system would drop them), and
// the very path the system makes of it.
bool IsPlainFullPath(const std::wstring& path);

// A copy's error number as the helper's exit code gives it back: a known
// number, or the copy's general one (75) for anything else (a helper that
// crashed).
int CopyErrorOf(unsigned long exitCode);

} // namespace zandrel::windows
