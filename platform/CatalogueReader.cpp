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

#if defined(__SSE2__)
// The quotes, the separators and what is neither a blank nor a separator,
// among 64 bytes.
struct Marks {
    std::uint64_t quotes = 0, separators = 0, others = 0;

    explicit Marks(const char* p) noexcept
    {
        const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(','), cr = _mm_set1_epi8('\r'),
                      lf = _mm_set1_epi8('\n'), space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
        std::uint64_t blanks = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const auto mask = [k](__m128i m) {
                return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << (16 * k);
            };
            quotes |= mask(_mm_cmpeq_epi8(c, quote));
            separators |= mask(_mm_or_si128(_mm_cmpeq_epi8(c, comma), _mm_or_si128(_mm_cmpeq_epi8(c, cr), _mm_cmpeq_epi8(c, lf))));
            blanks |= mask(_mm_or_si128(_mm_cmpeq_epi8(c, space), _mm_cmpeq_epi8(c, tab)));
        }
        others = ~(blanks | separators);
    }
};

// The quotes among 64 bytes.
std::uint64_t QuotesOf(const char* p) noexcept
{
    const __m128i quote = _mm_set1_epi8('"');
    std::uint64_t quotes = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        quotes |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, quote)))) << (16 * k);
    }
    return quotes;
}

// Quoted fields each closed by one comma or line end (CR LF being one), the
// catalogue's usual form. Each field's closing quote and the next one's
// opening quote are then the next two quotes, found by clearing a bit each
// in the blocks taken in turn, so that no field waits for the search of the
// one before, and the one or two bytes between them tell whether the form
// holds. Reads from pos, an opening quote, until the text takes another
// form, the last whole block before limit has been read or out is full; pos
// is then the first field not given.
std::size_t QuotedFields(const char* base, std::size_t limit, std::size_t& pos, CatalogueReader::Field* out,
    std::size_t count) noexcept
{
    constexpr std::size_t kNone = ~std::size_t(0);
    std::size_t at = pos & ~std::size_t(63);
    std::uint64_t quotes = QuotesOf(base + at) & (~std::uint64_t(0) << (pos - at));
    const auto nextQuote = [&] {
        while (quotes == 0) {
            at += 64;
            if (at >= limit)
                return kNone;
            quotes = QuotesOf(base + at);
        }
        const std::size_t quote = at + static_cast<std::size_t>(__builtin_ctzll(quotes));
        quotes &= quotes - 1;
        return quote;
    };
    std::size_t open = nextQuote(), n = 0;
    while (n < count) {
        const std::size_t close = nextQuote();
        if (close == kNone)
            break;
        const std::size_t nextOpen = nextQuote();
        if (nextOpen == kNone)
            break;
        const char* const between = base + close + 1;
        const bool usual = nextOpen - close == 2 ? *between == ',' || *between == '\n' || *between == '\r'
                                                 : nextOpen - close == 3 && between[0] == '\r' && between[1] == '\n';
        if (!usual)
            break;
        out[n++] = {open + 1, close, open};
        open = pos = nextOpen;
    }
    return n;
}
#endif

} // namespace

#if defined(__SSE2__)
// The same steps as NextField's, on the blocks of 64 bytes that lie wholly
// in the text: a field that would reach past them is left to NextField.
std::size_t CatalogueReader::NextFields(Field* out, std::size_t count) noexcept
{
    constexpr std::size_t kNone = ~std::size_t(0);
    const char* const base = bytes_.View().data();
    const std::size_t limit = end_ & ~std::size_t(63);
    std::size_t pos = pos_;
    if (pos >= limit)
        return 0;
    std::size_t at = pos & ~std::size_t(63);
    Marks block(base + at);
    // Makes p's block the current one; false past the last whole block.
    // Positions only move forward.
    const auto reach = [&](std::size_t p) {
        if (p - at < 64)
            return true;
        if (p >= limit)
            return false;
        at = p & ~std::size_t(63);
        block = Marks(base + at);
        return true;
    };
    // The first byte at p or after it among those the mask of a block marks.
    const auto find = [&](std::uint64_t Marks::*mask, bool blanksToo, std::size_t p) {
        for (;;) {
            if (!reach(p))
                return kNone;
            const std::uint64_t bits = (block.*mask | (blanksToo ? block.separators : 0)) >> (p - at);
            if (bits != 0)
                return p + static_cast<std::size_t>(__builtin_ctzll(bits));
            p = at + 64;
        }
    };

    std::size_t n = 0;
    while (n < count) {
        if (pos < limit && base[pos] == '"') {
            const std::size_t from = pos;
            n += QuotedFields(base, limit, pos, out + n, count - n);
            if (n == count || pos != from)
                continue;
        }
        const std::size_t start = find(&Marks::others, true, pos);
        if (start == kNone)
            break;
        Field field;
        std::size_t next;
        if (base[start] == '"') {
            const std::size_t to = find(&Marks::quotes, false, start + 1);
            if (to == kNone)
                break;
            field = {start + 1, to, start};
            next = find(&Marks::others, true, to + 1);
            if (next == kNone)
                break;
        } else {
            next = find(&Marks::separators, false, start);
            if (next == kNone)
                break;
            std::size_t last = next;
            while (last > start && IsBlank(base[last - 1]))
                --last;
            field = {start, last, start};
        }
        const char c = base[next];
        if (c == ',' || c == '\n') {
            ++next;
        } else if (c == '\r') {
            if (!reach(next + 1))
                break;
            next += base[next + 1] == '\n' ? 2 : 1;
        }
        out[n++] = field;
        pos = next;
    }
    pos_ = pos;
    return n;
}
#else
std::size_t CatalogueReader::NextFields(Field*, std::size_t) noexcept
{
    return 0; // NextField reads them all
}
#endif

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
