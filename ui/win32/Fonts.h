// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/Layout.h"

#include <windows.h>

namespace zandrel::win32 {

// The font a layout names, at a DPI (points are physical: pixels =
// points x dpi / 72). Where the face is missing, the system's nearest
// equivalent serves.
HFONT CreateLayoutFont(const ui::FontSpec& spec, int dpi);

} // namespace zandrel::win32
