#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zandrel {

// Reads the fields of a catalogue held in memory, the way sequential input
// reads them: quoted or bare fields separated by commas and line ends.
class CatalogueReader {
public:
    // Takes the whole file. Ctrl-Z ends the text, as old DOS editors wrote it.
    // The text is Windows-1252 unless it carries the UTF-8 byte-order mark or
    // is well-formed UTF-8 with at least one multi-byte character.
    explicit CatalogueReader(std::string bytes);

    bool AtEnd() const noexcept { return pos_ >= end_; }

    // Reads the next field as UTF-8 into out. Raises error 62 when the text
    // has ended before the field.
    void ReadField(std::string& out);

    bool IsUtf8() const noexcept { return utf8_; }

private:
    void AppendText(std::string& out, std::size_t from, std::size_t to) const;
    void SkipBlanks() noexcept;
    bool ConsumeLineEnd() noexcept;

    std::string bytes_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool utf8_ = false;
    bool repair_ = false;
};

} // namespace zandrel
