// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CurrentRecord.h"
#include "platform/Runtime.h"

#include <string_view>

namespace zandrel {

// Copies the archive of every catalogue record named chosenText over the
// game's MainCar7.bfa, in file order, confirming each copy. An empty choice
// only asks the user to choose; a failure stops the scan with
// "Problème lors de la copie de fichiers" and keeps the copies made before.
void InstallPack(std::string_view chosenText, std::string_view gameDirectory, CurrentRecord& record, Runtime& rt);

} // namespace zandrel
