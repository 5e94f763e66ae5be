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

// The height of a line of text in font, on window's screen.
int LineHeight(HWND window, HFONT font);

} // namespace zandrel::win32
