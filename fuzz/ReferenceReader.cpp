// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Today's reader and its text helpers, frozen: see ReferenceReader.h.
#include "ReferenceReader.h"

#include "platform/RuntimeError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace zandrel::reference {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Picks the length from the range of c: 0x20AC falls below 0x10000 and gives the three bytes E2 82
// AC. Nothing is checked here, so callers must pass neither a surrogate nor a value above
// 0x10FFFF.
void AppendCodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when it is
// ill-formed.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t i, char32_t& c)
{
    // Needs i < bytes.size(): the lead byte is read before any length test.
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const std::size_t left = bytes.size() - i;
    auto cont = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    auto isCont = [&](std::size_t k) { return (cont(k) & 0xC0) == 0x80; };
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which have a
    // one-byte form.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        // The length test must come first: isCont reads the byte without checking bounds.
        if (left < 2 || !isCont(1))
            return 0;
        c = (char32_t(b0 & 0x1F) << 6) | (cont(1) & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !isCont(1) || !isCont(2))
            return 0;
        c = (char32_t(b0 & 0x0F) << 12) | (char32_t(cont(1) & 0x3F) << 6) | (cont(2) & 0x3F);
        // Refuses overlong forms and surrogates: E0 80 80 would give 0, and ED A0 80 would give
        // 0xD800.
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !isCont(1) || !isCont(2) || !isCont(3))
            return 0;
        c = (char32_t(b0 & 0x07) << 18) | (char32_t(cont(1) & 0x3F) << 12) | (char32_t(cont(2) & 0x3F) << 6)
            | (cont(3) & 0x3F);
        // F0 80 80 80 would give 0, an overlong form, and F4 90 80 80 would give 0x110000, past
        // the last code point.
        if (c < 0x10000 || c > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;
}


void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes)
{
    // Catalogues are mostly ASCII: copy runs of it whole.
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t j = i;
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80)
            ++j;
        out.append(bytes.data() + i, j - i);
        if (j == bytes.size())
            break;
        const auto b = static_cast<unsigned char>(bytes[j]);
        // Byte 0x80 takes entry 0 of the table, U+20AC; byte 0xE9 is its own code point and comes
        // out as C3 A9.
        AppendCodePoint(out, b < 0xA0 ? kHighControls[b - 0x80] : char32_t(b));
        i = j + 1;
    }
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        const std::size_t n = DecodeUtf8(bytes, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        std::size_t n = DecodeUtf8(utf8, i, c);
        if (n == 0) {
            // Only one byte is given up at a time, and decoding resumes at the next: E2 82
            // followed by 'A' gives two U+FFFD and then the 'A'.
            c = 0xFFFD;
            n = 1;
        }
        i += n;
        if (c >= 0x10000) {
            // Splits the value into a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D and
            // DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate counts only with a low one right after it, and the pair uses up two
        // units. A surrogate without its partner, even as the last unit, becomes U+FFFD below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendCodePoint(out, c);
    }
    return out;
}




bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

bool HasHighByte(std::string_view s) noexcept
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}


} // namespace

ReferenceReader::ReferenceReader(std::string bytes)
    : bytes_(std::move(bytes))
{
    // The text stops at the first 0x1A byte. The cut comes before the encoding is chosen, so bytes
    // after it have no say in that choice.
    const void* ctrlZ = std::memchr(bytes_.data(), 0x1A, bytes_.size());
    end_ = ctrlZ ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - bytes_.data()) : bytes_.size();
    const std::string_view text(bytes_.data(), end_);
    if (text.starts_with("\xEF\xBB\xBF")) {
        utf8_ = true;
        pos_ = 3;
        // A file marked as UTF-8 stays UTF-8; a stray ill-formed byte in it
        // becomes U+FFFD rather than leaking into the program's text.
        repair_ = !IsValidUtf8(text.substr(3));
    } else {
        // ASCII alone leaves utf8_ false, which changes no text since both readings copy it as it
        // is. One ill-formed sequence makes the whole text Windows-1252.
        utf8_ = HasHighByte(text) && IsValidUtf8(text);
    }
}

// Line ends are not blanks here, so an empty line is read as an empty field.
void ReferenceReader::SkipBlanks() noexcept
{
    while (pos_ < end_ && IsBlank(bytes_[pos_]))
        ++pos_;
}

// CR LF, a lone LF and a lone CR each end one line.
bool ReferenceReader::ConsumeLineEnd() noexcept
{
    if (pos_ >= end_)
        return false;
    if (bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < end_ && bytes_[pos_] == '\n')
            ++pos_;
        return true;
    }
    if (bytes_[pos_] == '\n') {
        ++pos_;
        return true;
    }
    return false;
}

// repair_ is tested first because utf8_ is true as well in that case. The trip through UTF-16 puts
// U+FFFD in place of ill-formed bytes.
void ReferenceReader::AppendText(std::string& out, std::size_t from, std::size_t to) const
{
    const std::string_view raw(bytes_.data() + from, to - from);
    if (repair_)
        out.append(Utf16ToUtf8(Utf8ToUtf16(raw)));
    else if (utf8_)
        out.append(raw);
    else
        AppendWindows1252AsUtf8(out, raw);
}

void ReferenceReader::ReadField(std::string& out)
{
    // Blanks go before the end test, so text with only blanks left raises the error although
    // AtEnd() was false before the call. The clear comes after the throw, which leaves out
    // unchanged on failure.
    SkipBlanks();
    if (AtEnd())
        throw zandrel::RuntimeError(zandrel::errInputPastEnd);
    out.clear();

    const char* const base = bytes_.data();
    if (bytes_[pos_] == '"') {
        const std::size_t from = pos_ + 1;
        const void* quote = std::memchr(base + from, '"', end_ - from);
        // Without a closing quote the field runs to the end of the text, line ends included. A
        // quote as the last byte gives an empty field.
        const std::size_t to = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - base) : end_;
        AppendText(out, from, to);
        pos_ = quote ? to + 1 : end_;
        // Whatever follows the closing quote on its line, other than blanks and
        // one separator, belongs to the next field.
        SkipBlanks();
        // Takes a comma or a line end, not both: after "a", at the end of a line, the line end
        // stays and is read as an empty field.
        if (pos_ < end_ && bytes_[pos_] == ',')
            ++pos_;
        else
            ConsumeLineEnd();
        return;
    }

    std::size_t to = pos_;
    // A quote inside a bare field is an ordinary byte; only one at the start opens a quoted field.
    while (to < end_ && bytes_[to] != ',' && !IsLineEnd(bytes_[to]))
        ++to;
    // Trailing blanks are dropped from the text but not from the position, which moves to the
    // separator: "ab  ," gives "ab" and reading goes on after the comma.
    std::size_t last = to;
    while (last > pos_ && IsBlank(bytes_[last - 1]))
        --last;
    AppendText(out, pos_, last);
    pos_ = to;
    // An empty bare field stands on a separator, which is consumed here, so even that read moves
    // forward and a loop on AtEnd() ends.
    if (pos_ < end_ && bytes_[pos_] == ',')
        ++pos_;
    else
        ConsumeLineEnd();
}

} // namespace zandrel::reference
