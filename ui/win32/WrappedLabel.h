// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zandrel::win32 {

// A wrapping label's lines, broken at blanks only, so that a folder path
// stays whole, each fitting width pixels in the font selected into dc.
std::vector<std::wstring> LinesAtBlanks(HDC dc, const std::wstring& text, int width);

// Draws an owner-drawn label's text in those lines, over the window's face.
void DrawWrappedLabel(const DRAWITEMSTRUCT& item, HFONT font, COLORREF colour, const std::wstring& text);

} // namespace zandrel::win32
