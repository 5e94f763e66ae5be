// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>

namespace zandrel::qt {

// The traffic cone, at 32 x 32 and 16 x 16, for every window of the program.
QIcon ProgramIcon();

} // namespace zandrel::qt
