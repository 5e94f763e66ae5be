// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/CatalogueReader.h"

#include "platform/RuntimeError.h"
#include "platform/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zandrel {
namespace {

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// For a bare field, which ends at a comma or a line end: one table lookup a byte.
struct BareFieldEnds {
    bool ends[256] = {};
    constexpr BareFieldEnds()
    {
        ends[static_cast<unsigned char>(',')] = true;
        ends[static_cast<unsigned char>('\r')] = true;
        ends[static_cast<unsigned char>('\n')] = true;
    }
};
constexpr BareFieldEnds kBareFieldEnds;

// The first byte c from p on, or end. glibc's memchr reads a vector a step;
// the memchr of the Windows C run time (msvcrt.dll, and Wine's) reads a byte
// a step, so the Windows program reads a word a step. The fuzz target builds
// the word-a-step search (ZANDREL_WORD_SEARCH), which glibc's needs no check.
const char* FindByte(const char* p, const char* end, char c) noexcept
{
    if (p == end)
        return end; // an empty file's block may be no block at all
#if defined(__GLIBC__) && !defined(ZANDREL_WORD_SEARCH)
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found ? static_cast<const char*>(found) : end;
#else
    using Word = std::uintptr_t;
    constexpr Word kOnes = ~Word(0) / 0xFF;
    constexpr Word kHighs = kOnes * 0x80;
    const Word pattern = kOnes * static_cast<unsigned char>(c);
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof(Word))) {
        Word word;
        std::memcpy(&word, p, sizeof word);
        const Word x = word ^ pattern;
        if ((x - kOnes) & ~x & kHighs)
            break;
        p += sizeof(Word);
    }
    while (p < end && *p != c)
        ++p;
    return p;
#endif
}

// The closing quote of a field that begins at p, or end. Most fields are
// short: their first 16 bytes are looked at in one step, which the block's
// slack allows even at its end.
const char* FindClosingQuote(const char* p, const char* end) noexcept
{
#if defined(__SSE2__)
    static_assert(FileBytes::kSlack >= 16);
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"'))));
    if (quotes != 0) {
        const char* found = p + __builtin_ctz(quotes);
        return found < end ? found : end;
    }
    if (end - p <= 16)
        return end;
    p += 16;
#endif
    return FindByte(p, end, '"');
}

} // namespace

CatalogueReader::CatalogueReader(FileBytes bytes)
    : bytes_(std::move(bytes))
{
    const char* const base = bytes_.View().data();
    end_ = static_cast<std::size_t>(FindByte(base, base + bytes_.Size(), 0x1A) - base);
    const std::string_view text = Text();
    if (text.starts_with("\xEF\xBB\xBF")) {
        pos_ = 3;
        // A file marked as UTF-8 stays UTF-8; a stray ill-formed byte in it
        // becomes U+FFFD rather than leaking into the program's text.
        encoding_ = IsValidUtf8(text.substr(3)) ? TextEncoding::Utf8 : TextEncoding::Utf8Repaired;
    } else {
        // A file of ASCII alone reads the same either way, byte for byte.
        const std::size_t high = FirstHighByte(text);
        const bool utf8 = high < text.size() && IsValidUtf8(text.substr(high));
        encoding_ = high == text.size() || utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    }
}

CatalogueReader::Field CatalogueReader::FieldAt(std::string_view text, std::size_t start) noexcept
{
    const char* const base = text.data();
    const std::size_t end = text.size();
    if (start < end && base[start] == '"') {
        const std::size_t from = start + 1;
        return {from, static_cast<std::size_t>(FindByte(base + from, base + end, '"') - base), start};
    }
    std::size_t to = start;
    while (to < end && !kBareFieldEnds.ends[static_cast<unsigned char>(base[to])])
        ++to;
    while (to > start && IsBlank(base[to - 1]))
        --to;
    return {start, to, start};
}

// The reading position is kept in a local variable and stored once: kept
// in the reader between steps, every step waited for the store before it.
CatalogueReader::Field CatalogueReader::NextField()
{
    const char* const base = bytes_.View().data();
    const std::size_t end = end_;
    std::size_t pos = pos_;
    const auto skipBlanks = [&] {
        while (pos < end && IsBlank(base[pos]))
            ++pos;
    };
    skipBlanks();
    if (pos >= end) {
        pos_ = pos;
        throw RuntimeError(errInputPastEnd);
    }

    Field field;
    if (base[pos] == '"') {
        // Each field's end decides where the next one begins: the text a
        // page ahead is fetched meanwhile, not waited for (a tenth faster).
        __builtin_prefetch(base + pos + 4096);
        const std::size_t from = pos + 1;
        const std::size_t to = static_cast<std::size_t>(FindClosingQuote(base + from, base + end) - base);
        field = {from, to, pos};
        pos = to < end ? to + 1 : end;
        // Whatever follows the closing quote on its line, other than blanks and
        // one separator, belongs to the next field.
        skipBlanks();
    } else {
        std::size_t to = pos;
        while (to < end && !kBareFieldEnds.ends[static_cast<unsigned char>(base[to])])
            ++to;
        std::size_t last = to;
        while (last > pos && IsBlank(base[last - 1]))
            --last;
        field = {pos, last, pos};
        pos = to;
    }
    // A comma, or else one line end (CR LF, a lone LF or a lone CR), closes
    // the field just read.
    if (pos < end) {
        const char c = base[pos];
        if (c == ',' || c == '\n') {
            ++pos;
        } else if (c == '\r') {
            ++pos;
            if (pos < end && base[pos] == '\n')
                ++pos;
        }
    }
    pos_ = pos;
    return field;
}

} // namespace zandrel
