// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CurrentRecord.h"
#include "platform/CatalogueReader.h"

#include <cstddef>
#include <string>

namespace zandrel {

// Reads the catalogue's records one after the other as Input does, but turns
// a field into text only when it is asked for: a scan of a million records
// needs the text of few of them. The slot is brought up to date on request,
// and always at the end of the file and when a read fails, where it then
// holds what Input would have left in it: the last whole record, or, for a
// record cut short, its first field beside the previous record's name.
class RecordScan {
public:
    RecordScan(CatalogueReader& reader, CurrentRecord& record) noexcept
        : reader_(reader)
        , record_(record)
    {
    }

    // Moves to the next record; false at the end. Raises the read's error.
    bool Next()
    {
        if (count_ - next_ >= 2) { // the whole record read ahead
            file_ = batch_[next_];
            name_ = batch_[next_ + 1];
            next_ += 2;
            any_ = true;
            return true;
        }
        if (next_ == count_ && reader_.AtEnd()) {
            UpdateSlot();
            return false;
        }
        CatalogueReader::Field file;
        try {
            file = Take();
        } catch (...) {
            UpdateSlot();
            throw;
        }
        try {
            name_ = Take();
        } catch (...) {
            UpdateSlot();
            record_.varPackFile.clear();
            reader_.AppendField(record_.varPackFile, file);
            throw;
        }
        file_ = file;
        any_ = true;
        return true;
    }

    // Where the current record's pack name lies in the catalogue.
    const CatalogueReader::Field& Name() const noexcept { return name_; }

    // True when the current record's pack name is the UTF-8 text utf8.
    bool NameIs(std::string_view utf8) const noexcept { return reader_.FieldEquals(name_, utf8); }

    // Puts the current record in the slot.
    void UpdateSlot()
    {
        if (!any_)
            return;
        record_.varPackFile.clear();
        reader_.AppendField(record_.varPackFile, file_);
        record_.varPackName.clear();
        reader_.AppendField(record_.varPackName, name_);
    }

private:
    // The next field, from the batch read ahead or, near the end, alone.
    CatalogueReader::Field Take()
    {
        if (next_ == count_) {
            next_ = 0;
            count_ = reader_.NextFields(batch_, kBatch);
            if (count_ == 0)
                return reader_.NextField();
        }
        return batch_[next_++];
    }

    static constexpr std::size_t kBatch = 256;
    CatalogueReader& reader_;
    CatalogueReader::Field batch_[kBatch];
    std::size_t next_ = 0, count_ = 0;
    CurrentRecord& record_;
    CatalogueReader::Field file_, name_;
    bool any_ = false;
};

} // namespace zandrel
