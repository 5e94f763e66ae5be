// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace zandrel {

// The last catalogue record read: every read overwrites both fields, and
// nothing clears them between operations. An empty field reads as "".
struct CurrentRecord {
    std::string varPackFile; // the archive's file name, relative to Data\BFAS
    std::string varPackName; // the name the user sees and chooses
};

} // namespace zandrel
