// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/FileBytes.h"
#include "platform/Text.h"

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
        std::size_t start = 0; // where it begins: its opening quote, or its first byte
    };

    // Takes the whole file. Ctrl-Z ends the text, as old DOS editors wrote it.
    // The text is Windows-1252 unless it carries the UTF-8 byte-order mark or
    // is well-formed UTF-8 with at least one multi-byte character.
    explicit CatalogueReader(FileBytes bytes);

    bool AtEnd() const noexcept { return pos_ >= end_; }

    // Moves past the next field without turning it into text, for a reader
    // that needs only some of them. Raises error 62 when the text has ended
    // before the field.
    Field NextField();

    // Moves past up to count fields as NextField does, into out, and gives
    // how many: fewer, or none, near the text's end, whose fields NextField
    // then reads. A million-record load reads its fields this way.
    std::size_t NextFields(Field* out, std::size_t count) noexcept;

    // Appends the field's text, as UTF-8, to out.
    void AppendField(std::string& out, Field field) const { AppendAsUtf8(out, Bytes(field), encoding_); }

    // True when the field's text is the UTF-8 text utf8. Most names of a
    // scan differ from the one looked for at their first byte, which is
    // itself in UTF-8 when it is ASCII.
    bool FieldEquals(Field field, std::string_view utf8) const noexcept
    {
        const std::string_view bytes = Bytes(field);
        if (!bytes.empty() && !utf8.empty() && static_cast<unsigned char>(bytes[0]) < 0x80 && bytes[0] != utf8[0])
            return false;
        return EqualsAsUtf8(bytes, encoding_, utf8);
    }

    // The field's bytes as the file has them, to be read in Encoding().
    std::string_view Bytes(Field field) const noexcept { return {bytes_.View().data() + field.from, field.to - field.from}; }

    TextEncoding Encoding() const noexcept { return encoding_; }

    // The bytes of the text, up to Ctrl-Z or the end of the file.
    std::string_view Text() const noexcept { return {bytes_.View().data(), end_}; }
    std::size_t Size() const noexcept { return end_; }

    // The field that begins at start in text (a Field's start), found again
    // without reading the fields before it.
    static Field FieldAt(std::string_view text, std::size_t start) noexcept;

    // Gives up the file's bytes, for a reader that has read what it needs.
    FileBytes TakeBytes() && noexcept
    {
        pos_ = end_ = 0;
        return std::move(bytes_);
    }

private:

    FileBytes bytes_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

} // namespace zandrel
