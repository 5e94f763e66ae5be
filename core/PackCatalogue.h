// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CurrentRecord.h"
#include "core/PackList.h"
#include "platform/Runtime.h"

#include <string_view>

namespace zandrel {

// The catalogue's file name, looked for in the working directory.
inline constexpr std::string_view kCatalogueName = "Pack.dat";

// Appends the pack name of every catalogue record to packs, in file order.
// A catalogue that is missing or ends in the middle of a record is reported
// with "Fichier de données erroné ou absent"; the names read before stay.
void LoadPackList(PackList& packs, CurrentRecord& record, Runtime& rt);

} // namespace zandrel
