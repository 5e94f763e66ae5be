// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackNames.h"

namespace zandrel {

// The list the catalogue's pack names are appended to, as its last entries,
// in one go: a catalogue can hold a million records.
class PackList {
public:
    virtual ~PackList() = default;
    virtual void AddItems(PackNames names) = 0;
};

} // namespace zandrel
