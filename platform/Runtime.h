// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/InputFile.h"
#include "platform/UiServices.h"

namespace zandrel {

// What every operation reaches the system through: the toolkit's services
// and the program's one catalogue channel.
struct Runtime {
    UiServices& ui;
    InputFile& file1;
};

} // namespace zandrel
