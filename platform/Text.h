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

// How a catalogue's bytes become text: UTF-8 as it is, UTF-8 with each
// ill-formed byte read as U+FFFD, or Windows-1252.
enum class TextEncoding : unsigned char { Utf8, Utf8Repaired, Windows1252 };

// The code point at bytes[i], read in the encoding; moves i past it.
char32_t NextCodePoint(std::string_view bytes, std::size_t& i, TextEncoding encoding) noexcept;

// Appends the bytes, read in the encoding, as UTF-8.
void AppendAsUtf8(std::string& out, std::string_view bytes, TextEncoding encoding);

// True when the bytes, read in the encoding, are the UTF-8 text utf8: the
// text is compared as it is made, never made whole.
bool EqualsAsUtf8(std::string_view bytes, TextEncoding encoding, std::string_view utf8) noexcept;

// Writes the bytes, read in the encoding, as UTF-16 units (char16_t, a
// 16-bit wchar_t, QChar) and returns how many; out has room for as many
// units as there are bytes, which is always enough.
template <class Unit>
std::size_t WriteUtf16(std::string_view bytes, TextEncoding encoding, Unit* out) noexcept
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = NextCodePoint(bytes, i, encoding);
        if (c >= 0x10000) {
            c -= 0x10000;
            out[n++] = Unit(static_cast<char16_t>(0xD800 + (c >> 10)));
            c = 0xDC00 + (c & 0x3FF);
        }
        out[n++] = Unit(static_cast<char16_t>(c));
    }
    return n;
}

// UTF-8 to UTF-16 and back, for the Windows API. Ill-formed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace zandrel
