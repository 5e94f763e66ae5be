// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Text.h"

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zandrel {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes c as UTF-8 to out, which has room for four bytes; returns the length.
std::size_t EncodeUtf8(char32_t c, char* out) noexcept
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        // U+20AC takes this branch: its top 4 bits are 2, the next 6 are 0x02 and the last 6 are
        // 0x2C, which gives E2 82 AC.
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    // Relies on c being at most 0x10FFFF: DecodeUtf8 refuses more, and a surrogate pair cannot
    // express more.
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void AppendCodePoint(std::string& out, char32_t c)
{
    char utf8[4];
    out.append(utf8, EncodeUtf8(c, utf8));
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when it is
// ill-formed.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t i, char32_t& c)
{
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    // Every branch compares left with the length it needs before it looks at a continuation byte,
    // so a sequence cut off by the end of the view gives 0 and nothing is read past it.
    const std::size_t left = bytes.size() - i;
    auto cont = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    auto isCont = [&](std::size_t k) { return (cont(k) & 0xC0) == 0x80; };
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    // C0 and C1 could only begin overlong forms of ASCII, and 80 to BF are continuation bytes, so
    // none of them may lead a sequence.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (left < 2 || !isCont(1))
            return 0;
        c = (char32_t(b0 & 0x1F) << 6) | (cont(1) & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !isCont(1) || !isCont(2))
            return 0;
        c = (char32_t(b0 & 0x0F) << 12) | (char32_t(cont(1) & 0x3F) << 6) | (cont(2) & 0x3F);
        // Three bytes can also spell a value that fits in two, or a surrogate: E0 82 A9 works out
        // to 0xA9 and ED A0 80 to 0xD800, and both are refused.
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !isCont(1) || !isCont(2) || !isCont(3))
            return 0;
        c = (char32_t(b0 & 0x07) << 18) | (char32_t(cont(1) & 0x3F) << 12) | (char32_t(cont(2) & 0x3F) << 6)
            | (cont(3) & 0x3F);
        // The lead byte alone does not settle the range: F0 can still begin an overlong form, and
        // F4 90 80 80 works out to 0x110000, one past the last code point.
        if (c < 0x10000 || c > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;
}

// The UTF-8 form of each byte of the upper half, worked out by the
// compiler: a table built at start-up could be read before it is built.
struct Utf8Form {
    // Users copy all three bytes, a fixed size, and then count only length of them; in a two-byte
    // form the third is a zero that carries no text.
    char bytes[3];
    unsigned char length;
};

constexpr std::array<Utf8Form, 128> HighHalfForms()
{
    std::array<Utf8Form, 128> forms{};
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        // No code point here reaches 0x10000, so two or three bytes are enough: 0xE9 stays U+00E9
        // and becomes C3 A9, while 0x80 becomes U+20AC and then E2 82 AC.
        const char32_t c = b < 0xA0 ? kHighControls[b - 0x80] : char32_t(b);
        Utf8Form& form = forms[b - 0x80];
        if (c < 0x800) {
            form = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
        } else {
            form = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F))},
                3};
        }
    }
    return forms;
}

constexpr std::array<Utf8Form, 128> kHighHalf = HighHalfForms();

// The first byte from p on that is not ASCII, or end; sixteen or eight
// bytes a step.
const char* SkipAscii(const char* p, const char* end) noexcept
{
#if defined(__SSE2__)
    while (end - p >= 16) {
        // The mask has one bit for the top bit of each byte, the first byte lowest, so its count
        // of trailing zeros is the offset of the first non-ASCII byte: a mask of 0x0008 returns p
        // + 3.
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (high != 0)
            return p + __builtin_ctz(static_cast<unsigned>(high));
        p += 16;
    }
#endif
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    // This step asks only whether some byte of the eight is high, so byte order plays no part; the
    // loop after it finds which one. The memcpy allows p to have any alignment.
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & kHighBits)
            break;
        p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

} // namespace

// There must be a byte at i: the callers' loops test that first. Utf8 and Utf8Repaired are decoded
// alike here.
char32_t NextCodePoint(std::string_view bytes, std::size_t& i, TextEncoding encoding) noexcept
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    if (encoding == TextEncoding::Windows1252) {
        ++i;
        return b < 0xA0 ? kHighControls[b - 0x80] : char32_t(b);
    }
    char32_t c;
    const std::size_t n = DecodeUtf8(bytes, i, c);
    // Only one byte is given up, so those after it are tried afresh: E2 82 41 reads as U+FFFD,
    // U+FFFD, 'A'. Moving on by at least one also guarantees that the callers' loops end.
    if (n == 0) {
        ++i;
        return 0xFFFD;
    }
    i += n;
    return c;
}

void AppendAsUtf8(std::string& out, std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        // The bytes are copied unchecked, so ill-formed input stays ill-formed in out; only
        // Utf8Repaired replaces it.
        out.append(bytes);
        break;
    case TextEncoding::Windows1252:
        AppendWindows1252AsUtf8(out, bytes);
        break;
    case TextEncoding::Utf8Repaired:
        for (std::size_t i = 0; i < bytes.size();)
            AppendCodePoint(out, NextCodePoint(bytes, i, encoding));
        break;
    }
}

bool EqualsAsUtf8(std::string_view bytes, TextEncoding encoding, std::string_view utf8) noexcept
{
    if (encoding == TextEncoding::Utf8)
        return bytes == utf8;
    std::size_t j = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            if (j == utf8.size() || utf8[j] != bytes[i])
                return false;
            ++i;
            ++j;
            continue;
        }
        char form[4];
        std::size_t length;
        if (encoding == TextEncoding::Windows1252) {
            const Utf8Form& high = kHighHalf[b - 0x80];
            std::memcpy(form, high.bytes, sizeof high.bytes);
            length = high.length;
            ++i;
        } else {
            length = EncodeUtf8(NextCodePoint(bytes, i, encoding), form);
        }
        // j never passes utf8.size(), so the subtraction cannot wrap, and checking the length
        // first keeps memcmp inside the text.
        if (utf8.size() - j < length || std::memcmp(utf8.data() + j, form, length) != 0)
            return false;
        j += length;
    }
    // The bytes are used up, but utf8 may still go on; then the two differ.
    return j == utf8.size();
}

void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes)
{
    // Catalogues are mostly ASCII, and a pack name is short: a name without
    // an accent is copied whole. Any other grows the string once, to the most
    // it can take (three bytes a byte), and is written in place, runs of
    // ASCII copied whole and each other byte from a table of its UTF-8 form;
    // growing the string piece by piece costs more than the text itself.
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const char* run = SkipAscii(p, end);
    if (run == end) {
        out.append(p, bytes.size());
        return;
    }
    const std::size_t start = out.size();
    // From here on bytes must not be a view into out, since growing the string may move its
    // storage.
    out.resize(start + 3 * bytes.size());
    char* w = out.data() + start;
    while (p < end) {
        std::memcpy(w, p, static_cast<std::size_t>(run - p));
        w += run - p;
        for (p = run; p < end && static_cast<unsigned char>(*p) >= 0x80; ++p) {
            const Utf8Form& form = kHighHalf[static_cast<unsigned char>(*p) - 0x80];
            // Copying three bytes stays within the room made above: w has moved at most three for
            // each byte already read, and this byte has three of its own. After a two-byte form
            // the next write, or the final resize, disposes of the spare byte.
            std::memcpy(w, form.bytes, sizeof form.bytes);
            w += form.length;
        }
        run = SkipAscii(p, end);
    }
    // Cuts off the room not used: the bytes E9 31 make room for six, but only C3 A9 31 is kept.
    out.resize(static_cast<std::size_t>(w - out.data()));
}

bool IsValidUtf8(std::string_view bytes)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    std::size_t i = 0;
    while (i < bytes.size()) {
        i = static_cast<std::size_t>(SkipAscii(begin + i, end) - begin);
        if (i == bytes.size())
            break;
        char32_t c;
        const std::size_t n = DecodeUtf8(bytes, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::size_t FirstHighByte(std::string_view bytes) noexcept
{
    return static_cast<std::size_t>(SkipAscii(bytes.data(), bytes.data() + bytes.size()) - bytes.data());
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    // Written in place: never more units than bytes.
    std::u16string out(utf8.size(), u'\0');
    out.resize(WriteUtf16(utf8, TextEncoding::Utf8Repaired, out.data()));
    return out;
}

char16_t FoldCase(char16_t c) noexcept
{
    // In both ranges a small letter lies 0x20 above its capital: 0xC9 becomes 0xE9. 0xD7 is the
    // multiplication sign, and adding 0x20 would turn it into the division sign, so it is left
    // out.
    const bool upper = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return upper ? static_cast<char16_t>(c + 0x20) : c;
}

std::u16string FoldedCase(std::string_view utf8)
{
    std::u16string folded = Utf8ToUtf16(utf8);
    for (char16_t& c : folded)
        c = FoldCase(c);
    return folded;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Equal bytes need no folding, so the two temporary strings are built only when the bytes
    // differ.
    return a == b || FoldedCase(a) == FoldedCase(b);
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra step of i keeps the second half from being read again as a lone
            // surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no well-formed UTF-8, so it is replaced rather
            // than encoded.
            c = 0xFFFD;
        }
        AppendCodePoint(out, c);
    }
    return out;
}

} // namespace zandrel
