// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/CatalogueReader.h"
#include "platform/FileBytes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zandrel {

// The program's sequential-input channel ("file number 1"). Every read it
// opens owns its reader for the whole of its scan and is closed when it
// goes, on every way out. Nothing done while a read is open, not even
// another read opened from inside a box of the first, can close or free
// what the first one reads.
class InputFile {
public:
    // One read of a file, from its start.
    class Read {
    public:
        // A scan keeps references into the reader: it never moves.
        Read(const Read&) = delete;
        Read& operator=(const Read&) = delete;

        // True once no field is left.
        bool AtEnd() const noexcept { return reader_.AtEnd(); }

        // The read's own reader: its fields are the file's, from its start.
        CatalogueReader& Reader() noexcept { return reader_; }

    private:
        friend class InputFile;
        explicit Read(FileBytes bytes)
            : reader_(std::move(bytes))
        {
        }

        CatalogueReader reader_;
    };

    // Opens a file for reading from its start; a relative name is looked for
    // in the working directory. Raises the file system's error when the file
    // cannot be read.
    [[nodiscard]] Read Open(std::string_view path);
};

// The largest file ReadWholeFile takes. The catalogue is held in memory while
// it is read, and a 32-bit program has about 2 GiB of address space in all.
inline constexpr std::size_t kLargestInputFile = sizeof(void*) >= 8 ? std::size_t(1) << 30 : std::size_t(256) << 20;

// Reads a whole regular file into memory, up to the size it has when opened.
// Raises the error that matches the failure (53 missing, 76 folder missing,
// 75 a folder, a pipe or a device, 70 denied, 57 I/O, 7 larger than
// kLargestInputFile). Never waits for a pipe's writer.
FileBytes ReadWholeFile(std::string_view path);

} // namespace zandrel
