// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace zandrel::win32 {

// A control's id is its place in its window's layout, so whoever knows the
// layout (the windows here, a test looking at them from outside) finds each
// control by its name.
inline constexpr int kFirstControlId = 100;
inline constexpr int ControlId(std::size_t layoutIndex) { return kFirstControlId + static_cast<int>(layoutIndex); }

// The window class of the three windows.
inline constexpr wchar_t kFormClass[] = L"ZandrelForm";

} // namespace zandrel::win32
