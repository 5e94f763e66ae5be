// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zandrel {

// Reads the fields of a catalogue held in memory, the way sequential input
// reads them: quoted or bare fields separated by commas and line ends.
class CatalogueReader {
public:
    // Where a field's text lies in the file, before it is turned into UTF-8.
    struct Field {
        std::size_t from = 0;
        std::size_t to = 0;
    };

    // Takes the whole file. Ctrl-Z ends the text, as old DOS editors wrote it.
    // The text is Windows-1252 unless it carries the UTF-8 byte-order mark or
    // is well-formed UTF-8 with at least one multi-byte character.
    explicit CatalogueReader(std::string bytes);

    bool AtEnd() const noexcept { return pos_ >= end_; }

    // Reads the next field as UTF-8 into out. Raises error 62 when the text
    // has ended before the field, and then leaves out as it was.
    void ReadField(std::string& out)
    {
        const Field field = NextField();
        out.clear();
        AppendField(out, field);
    }

    // Moves past the next field without turning it into text, for a reader
    // that needs only some of them. Raises error 62 as ReadField does.
    Field NextField();

    // Appends the field's text, as UTF-8, to out.
    void AppendField(std::string& out, Field field) const;

    bool IsUtf8() const noexcept { return utf8_; }

    // The bytes of the text, up to Ctrl-Z or the end of the file.
    std::size_t Size() const noexcept { return end_; }

private:
    void SkipBlanks() noexcept;
    void ConsumeSeparator() noexcept;

    std::string bytes_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool utf8_ = false;
    bool ascii_ = false;
    bool repair_ = false;
};

} // namespace zandrel
