#include "platform/CatalogueReader.h"

#include "platform/RuntimeError.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace zandrel {
namespace {

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

bool HasHighByte(std::string_view s) noexcept
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

CatalogueReader::CatalogueReader(std::string bytes)
    : bytes_(std::move(bytes))
{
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
        utf8_ = HasHighByte(text) && IsValidUtf8(text);
    }
}

void CatalogueReader::SkipBlanks() noexcept
{
    while (pos_ < end_ && IsBlank(bytes_[pos_]))
        ++pos_;
}

// CR LF, a lone LF and a lone CR each end one line.
bool CatalogueReader::ConsumeLineEnd() noexcept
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

void CatalogueReader::AppendText(std::string& out, std::size_t from, std::size_t to) const
{
    const std::string_view raw(bytes_.data() + from, to - from);
    if (repair_)
        out.append(Utf16ToUtf8(Utf8ToUtf16(raw)));
    else if (utf8_)
        out.append(raw);
    else
        AppendWindows1252AsUtf8(out, raw);
}

void CatalogueReader::ReadField(std::string& out)
{
    SkipBlanks();
    if (AtEnd())
        throw RuntimeError(errInputPastEnd);
    out.clear();

    const char* const base = bytes_.data();
    if (bytes_[pos_] == '"') {
        const std::size_t from = pos_ + 1;
        const void* quote = std::memchr(base + from, '"', end_ - from);
        const std::size_t to = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - base) : end_;
        AppendText(out, from, to);
        pos_ = quote ? to + 1 : end_;
        // Whatever follows the closing quote on its line, other than blanks and
        // one separator, belongs to the next field.
        SkipBlanks();
        if (pos_ < end_ && bytes_[pos_] == ',')
            ++pos_;
        else
            ConsumeLineEnd();
        return;
    }

    std::size_t to = pos_;
    while (to < end_ && bytes_[to] != ',' && !IsLineEnd(bytes_[to]))
        ++to;
    std::size_t last = to;
    while (last > pos_ && IsBlank(bytes_[last - 1]))
        --last;
    AppendText(out, pos_, last);
    pos_ = to;
    if (pos_ < end_ && bytes_[pos_] == ',')
        ++pos_;
    else
        ConsumeLineEnd();
}

} // namespace zandrel
