// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/CatalogueReader.h"

#include "platform/RuntimeError.h"
#include "platform/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

} // namespace

CatalogueReader::CatalogueReader(std::string bytes)
    : bytes_(std::move(bytes))
{
    end_ = static_cast<std::size_t>(FindByte(bytes_.data(), bytes_.data() + bytes_.size(), 0x1A) - bytes_.data());
    const std::string_view text(bytes_.data(), end_);
    if (text.starts_with("\xEF\xBB\xBF")) {
        utf8_ = true;
        pos_ = 3;
        // A file marked as UTF-8 stays UTF-8; a stray ill-formed byte in it
        // becomes U+FFFD rather than leaking into the program's text.
        repair_ = !IsValidUtf8(text.substr(3));
    } else {
        // A file of ASCII alone reads the same either way, byte for byte.
        const std::size_t high = FirstHighByte(text);
        ascii_ = high == text.size();
        utf8_ = !ascii_ && IsValidUtf8(text.substr(high));
    }
}

void CatalogueReader::SkipBlanks() noexcept
{
    while (pos_ < end_ && IsBlank(bytes_[pos_]))
        ++pos_;
}

// A comma, or else one line end (CR LF, a lone LF or a lone CR), closes the
// field just read.
void CatalogueReader::ConsumeSeparator() noexcept
{
    if (pos_ >= end_)
        return;
    const char c = bytes_[pos_];
    if (c == ',' || c == '\n') {
        ++pos_;
    } else if (c == '\r') {
        ++pos_;
        if (pos_ < end_ && bytes_[pos_] == '\n')
            ++pos_;
    }
}

void CatalogueReader::AppendField(std::string& out, Field field) const
{
    const std::string_view raw(bytes_.data() + field.from, field.to - field.from);
    if (repair_)
        out.append(Utf16ToUtf8(Utf8ToUtf16(raw)));
    else if (utf8_ || ascii_)
        out.append(raw);
    else
        AppendWindows1252AsUtf8(out, raw);
}

CatalogueReader::Field CatalogueReader::NextField()
{
    SkipBlanks();
    if (AtEnd())
        throw RuntimeError(errInputPastEnd);

    const char* const base = bytes_.data();
    if (base[pos_] == '"') {
        const std::size_t from = pos_ + 1;
        const std::size_t to = static_cast<std::size_t>(FindByte(base + from, base + end_, '"') - base);
        pos_ = to < end_ ? to + 1 : end_;
        // Whatever follows the closing quote on its line, other than blanks and
        // one separator, belongs to the next field.
        SkipBlanks();
        ConsumeSeparator();
        return {from, to};
    }

    std::size_t to = pos_;
    while (to < end_ && !kBareFieldEnds.ends[static_cast<unsigned char>(base[to])])
        ++to;
    std::size_t last = to;
    while (last > pos_ && IsBlank(base[last - 1]))
        --last;
    const Field field{pos_, last};
    pos_ = to;
    ConsumeSeparator();
    return field;
}

} // namespace zandrel
