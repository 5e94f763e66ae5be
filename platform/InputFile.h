// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/CatalogueReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

// The one sequential-input channel of the program ("file number 1").
class InputFile {
public:
    // Opens a file for reading from its start; a relative name is looked for
    // in the working directory. Raises 55 when the channel is already open,
    // and the file system's error when the file cannot be read.
    void Open(std::string_view path);

    // True once no field is left. Raises 52 when the channel is not open.
    bool AtEnd() const;

    // Reads the next two fields into first and second, in that order, so a
    // record cut short by the end of the file leaves first already filled.
    // Raises 62 when the file ends first, 52 when the channel is not open.
    void Input(std::string& first, std::string& second);

    // The open file's reader, for a caller that reads many records at once.
    // Raises 52 when the channel is not open.
    CatalogueReader& Reader();

    // Frees the channel; nothing happens when it is not open.
    void Close() noexcept;

    bool IsOpen() const noexcept { return reader_.has_value(); }

private:
    std::optional<CatalogueReader> reader_;
};

// The largest file ReadWholeFile takes. The catalogue is held in memory while
// it is read, and a 32-bit program has about 2 GiB of address space in all.
inline constexpr std::size_t kLargestInputFile = sizeof(void*) >= 8 ? std::size_t(1) << 30 : std::size_t(256) << 20;

// Reads a whole regular file into memory, up to the size it has when opened.
// Raises the error that matches the failure (53 missing, 76 folder missing,
// 75 a folder, a pipe or a device, 70 denied, 57 I/O, 7 larger than
// kLargestInputFile). Never waits for a pipe's writer.
std::string ReadWholeFile(std::string_view path);

} // namespace zandrel
