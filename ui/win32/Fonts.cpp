// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/Fonts.h"

#include "ui/win32/Win32Text.h"
#include "platform/windows/WideText.h"

#include <cmath>
#include <string>

namespace zandrel::win32 {

HFONT CreateLayoutFont(const ui::FontSpec& spec, int dpi)
{
    // 8.25 points is MS Sans Serif's design size at 96 dpi, 11 pixels. At
    // other DPIs a half pixel is rounded down, so that text stays inside the
    // boxes laid out for it (at 144 dpi, 16 pixels rather than 17).
    const int height = -static_cast<int>(std::ceil(spec.points * dpi / 72.0 - 0.5));
    // "Arial Black" is the heaviest face there is; where it is missing the
    // weight keeps the substitute as heavy as it can be.
    const bool black = spec.face == "Arial Black";
    const int weight = black ? FW_BLACK : (spec.bold ? FW_BOLD : FW_NORMAL);
    // TrueType first: "MS Sans Serif" is also a bitmap font, blurred or
    // widened at any DPI but 96; its TrueType form (Windows maps the name to
    // Microsoft Sans Serif) stays sharp and proportionate.
    const std::wstring face = Wide(spec.face);
    return ::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
}

int LineHeight(HWND window, HFONT font)
{
    HDC dc = ::GetDC(window);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return metrics.tmHeight;
}

} // namespace zandrel::win32
