// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/win32/ToolTips.h"

namespace zandrel::win32 {

// Creates a tooltip window and fills in the record tying a text to one control; the record takes
// effect only once it is added to the tooltip.
HWND CreateToolTips(HWND owner, HINSTANCE instance) noexcept
{
    return ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
}

TTTOOLINFOW ToolOver(HWND owner, HWND control, wchar_t* text) noexcept
{
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    // TTF_IDISHWND makes uId a window handle; TTF_SUBCLASS lets the tooltip watch the control's
    // mouse messages itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text;
    return info;
}

} // namespace zandrel::win32
