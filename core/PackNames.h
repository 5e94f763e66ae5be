// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/CatalogueReader.h"
#include "platform/FileBytes.h"
#include "platform/InputFile.h"
#include "platform/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// Pack names in file order, held as the catalogue holds them: its bytes,
// once, and where each name begins in them. A catalogue can hold a million
// records: a copy of the names as text, or one allocation per name, would
// cost more memory and time than the file itself; a name is made into the
// toolkit's text only when it is shown or compared.
class PackNames {
public:
    static_assert(kLargestInputFile <= UINT32_MAX, "a name's place in the file is kept in 32 bits");

    void Reserve(std::size_t count) { starts_.reserve(count); }

    // A name field of the catalogue that Keep will give.
    void Add(const CatalogueReader::Field& field) { starts_.push_back(static_cast<std::uint32_t>(field.start)); }

    // Keeps the bytes of the catalogue the names were read from.
    void Keep(CatalogueReader&& reader) noexcept
    {
        size_ = reader.Size();
        encoding_ = reader.Encoding();
        bytes_ = std::move(reader).TakeBytes();
    }

    std::size_t size() const noexcept { return starts_.size(); }
    bool empty() const noexcept { return starts_.empty(); }

    // The name's bytes, to be read in Encoding().
    std::string_view Bytes(std::size_t i) const noexcept
    {
        const std::string_view text(bytes_.View().data(), size_);
        const CatalogueReader::Field field = CatalogueReader::FieldAt(text, starts_[i]);
        return text.substr(field.from, field.to - field.from);
    }
    TextEncoding Encoding() const noexcept { return encoding_; }

    std::string Utf8(std::size_t i) const
    {
        std::string text;
        AppendAsUtf8(text, Bytes(i), encoding_);
        return text;
    }

private:
    FileBytes bytes_;
    std::size_t size_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::vector<std::uint32_t> starts_;
};

} // namespace zandrel
