// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/Text.h"
#include "platform/windows/WideText.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace zandrel::win32 {

using windows::Wide;

// Text helpers: one hands conversion to Narrow, the other copies a window's text into a wide
// string.
inline std::string Utf8(std::wstring_view wide)
{
    return windows::Narrow(wide);
}

inline std::wstring WindowText(HWND window)
{
    // One extra character holds the terminator; the resize then trims to the count copied, zero
    // giving an empty string.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace zandrel::win32
