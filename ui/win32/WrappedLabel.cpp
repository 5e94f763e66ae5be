// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/WrappedLabel.h"

namespace zandrel::win32 {

// Breaks a label's text into lines greedily and paints them one below another. The font must be
// selected into dc before the lines are measured, as DrawWrappedLabel does, or the breaks would
// not match the drawn text.
std::vector<std::wstring> LinesAtBlanks(HDC dc, const std::wstring& text, int width)
{
    auto fits = [&](const std::wstring& line) {
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        return extent.cx <= width;
    };
    std::vector<std::wstring> lines;
    std::wstring line;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t blank = text.find(L' ', start);
        const std::size_t end = blank == std::wstring::npos ? text.size() : blank;
        const std::wstring word = text.substr(start, end - start);
        // After the last word this passes text.size() and ends the loop. A doubled blank yields an
        // empty word, which adds its blank to a line already begun.
        start = end + 1;
        // A word wider than the whole line stays whole on a line of its own.
        if (line.empty() || fits(line + L' ' + word)) {
            // If five characters fit in a fixed-width font, "aa bb cc" gives "aa bb" and then
            // "cc".
            line += (line.empty() ? L"" : L" ") + word;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void DrawWrappedLabel(const DRAWITEMSTRUCT& item, HFONT font, COLORREF colour, const std::wstring& text)
{
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    int top = r.top;
    for (const std::wstring& line : LinesAtBlanks(dc, text, r.right - r.left)) {
        // DT_NOCLIP lets an overlong word run past the right edge, and DT_NOPREFIX keeps "&"
        // literal.
        RECT lineBox{r.left, top, r.right, top + metrics.tmHeight};
        ::DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &lineBox, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        top += metrics.tmHeight;
    }
    ::SelectObject(dc, old);
}

} // namespace zandrel::win32
