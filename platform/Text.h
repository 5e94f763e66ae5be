// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zandrel {

// Appends the Windows-1252 bytes as UTF-8. Every byte maps to a character; the
// five bytes Windows leaves undefined map to the C1 controls of the same value.
void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// The index of the first byte that is not ASCII, or the size when all are.
std::size_t FirstHighByte(std::string_view bytes) noexcept;

// Case folded as Windows and Wine compare file names here: ASCII and
// Latin-1 letters only, so that the order and matches agree on both systems.
char16_t FoldCase(char16_t c) noexcept;
std::u16string FoldedCase(std::string_view utf8);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// UTF-8 to UTF-16 and back, for the Windows API. Ill-formed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace zandrel
