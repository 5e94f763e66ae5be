#include "platform/CatalogueReader.h"

#include "platform/RuntimeError.h"
#include "platform/Text.h"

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
        const void* quote = std::memchr(base + from, '"', end_ - from);
        const std::size_t to = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - base) : end_;
        pos_ = quote ? to + 1 : end_;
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
