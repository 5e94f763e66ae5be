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
    bool mountPoint = false; // Linux: a file system mounted at `root` (not the root's)
    bool operator==(const DriveInfo&) const = default;
};

// Whether a drive can be opened now: its file system still mounted where it
// was (by the kernel's table, which asks no file system anything) and its
// root readable. A drive unmounted since it was listed leaves an empty
// folder behind; one only root may read looks empty too: neither is there.
bool DriveIsThere(const DriveInfo& drive);

// The machine's drives as a user would recognise them, in a stable order.
// Listing them never waits on a drive that does not answer.
std::vector<DriveInfo> ListDrives();

// The working directory, in the program's form (UTF-8).
std::string WorkingDirectory();

} // namespace zandrel
