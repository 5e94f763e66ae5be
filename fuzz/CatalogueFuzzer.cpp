// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// A differential target: every input is read by the catalogue reader and by
// the simple reader it replaced (ReferenceReader), and the two must give the
// same fields, byte for byte, and fail at the same field with the same
// error; each field is found again from where it begins, and compared
// without being made, with the same result. Besides crashes, leaks and hangs, it checks what the program relies
// on: every field is well-formed UTF-8, and every read either moves on or
// reports the end. The load's batch reading (NextField, with the text made
// only for some fields) is checked against the same reference.
#include "ReferenceReader.h"

#include "platform/CatalogueReader.h"
#include "platform/RuntimeError.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Reading {
    std::vector<std::string> fields;
    int error = 0; // the error that ended the reading, 0 for none
    bool utf8 = false;
};

// The program reads a field by moving past it and making its text.
void ReadField(zandrel::CatalogueReader& reader, std::string& out)
{
    const zandrel::CatalogueReader::Field field = reader.NextField();
    out.clear();
    reader.AppendField(out, field);
}

void ReadField(zandrel::reference::ReferenceReader& reader, std::string& out)
{
    reader.ReadField(out);
}

bool IsUtf8(const zandrel::reference::ReferenceReader& reader)
{
    return reader.IsUtf8();
}

// Read as UTF-8, and not ASCII alone, which reads the same either way.
bool IsUtf8(const zandrel::CatalogueReader& reader)
{
    const std::string_view text = reader.Text();
    const bool high = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return high && reader.Encoding() != zandrel::TextEncoding::Windows1252;
}

template <class Reader>
Reading ReadAll(Reader& reader, std::size_t size)
{
    Reading r;
    r.utf8 = IsUtf8(reader);
    std::string field = "avant";
    while (!reader.AtEnd()) {
        try {
            ReadField(reader, field);
        } catch (const zandrel::RuntimeError& e) {
            r.error = e.Number();
            // A failed read leaves its target as it was.
            if (field != (r.fields.empty() ? "avant" : r.fields.back()))
                std::abort();
            break;
        }
        r.fields.push_back(field);
        // A field uses at least one byte, so more reads than bytes means no progress.
        if (r.fields.size() > size + 1)
            std::abort();
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    zandrel::reference::ReferenceReader reference(bytes);
    zandrel::CatalogueReader reader{zandrel::FileBytes(bytes)};
    const Reading expected = ReadAll(reference, size);
    const Reading got = ReadAll(reader, size);
    if (got.fields != expected.fields || got.error != expected.error || got.utf8 != expected.utf8)
        std::abort();
    if (got.error != 0 && got.error != zandrel::errInputPastEnd)
        std::abort();
    for (const std::string& field : got.fields)
        if (!zandrel::IsValidUtf8(field))
            std::abort();

    // Moving past fields and making the text of every other one gives the
    // same texts as reading each.
    zandrel::CatalogueReader skipping{zandrel::FileBytes(bytes)};
    std::vector<zandrel::CatalogueReader::Field> places;
    std::size_t i = 0;
    for (; !skipping.AtEnd(); ++i) {
        zandrel::CatalogueReader::Field field;
        try {
            field = skipping.NextField();
        } catch (const zandrel::RuntimeError&) {
            break;
        }
        places.push_back(field);
        // Found again from where it begins alone, as the pack list finds its
        // names, and compared without being made, as the install scan does.
        const zandrel::CatalogueReader::Field again = zandrel::CatalogueReader::FieldAt(skipping.Text(), field.start);
        if (again.from != field.from || again.to != field.to)
            std::abort();
        if (i < got.fields.size() && !skipping.FieldEquals(field, got.fields[i]))
            std::abort();
        if (i % 2 == 1) {
            std::string text = "x";
            skipping.AppendField(text, field);
            if (i >= got.fields.size() || text != "x" + got.fields[i])
                std::abort();
        }
    }
    if (i != got.fields.size())
        std::abort();

    // Read in batches (of a size the input picks), with the fields near the
    // end read one at a time, the fields lie where NextField found them.
    zandrel::CatalogueReader batches{zandrel::FileBytes(bytes)};
    const std::size_t batch = 1 + size % 5;
    std::vector<zandrel::CatalogueReader::Field> got2(batch);
    std::size_t k = 0;
    while (!batches.AtEnd()) {
        std::size_t n = batches.NextFields(got2.data(), batch);
        if (n > batch)
            std::abort();
        if (n == 0) {
            try {
                got2[0] = batches.NextField();
            } catch (const zandrel::RuntimeError&) {
                break;
            }
            n = 1;
        }
        for (std::size_t j = 0; j < n; ++j, ++k)
            if (k >= places.size() || got2[j].from != places[k].from || got2[j].to != places[k].to ||
                got2[j].start != places[k].start)
                std::abort();
    }
    if (k != places.size())
        std::abort();
    return 0;
}
