// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>
#include <commctrl.h>

namespace zandrel::win32 {

// A tooltip window owned by owner, shown whether or not the window is
// active, its text taken as it is (an "&" stays one).
HWND CreateToolTips(HWND owner, HINSTANCE instance) noexcept;

// The tool that shows text over control, a child of owner; text must live
// as long as the tool does.
TTTOOLINFOW ToolOver(HWND owner, HWND control, wchar_t* text) noexcept;

} // namespace zandrel::win32
