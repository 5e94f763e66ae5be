// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace zandrel {

// One entry of the drive list.
struct DriveInfo {
    std::string text; // as the list shows it and as Drive gives it: "c: [JEUX]", "/media/cle [CLE]"
    std::string root; // the folder the drive starts at: "C:\", "/", "/media/cle"
    bool operator==(const DriveInfo&) const = default;
};

// The machine's drives as a user would recognise them, in a stable order.
// Listing them never waits on a drive that does not answer.
std::vector<DriveInfo> ListDrives();

// The working directory, in the program's form (UTF-8).
std::string WorkingDirectory();

} // namespace zandrel
