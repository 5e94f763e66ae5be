#pragma once

#include "platform/CatalogueReader.h"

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

    // Frees the channel; nothing happens when it is not open.
    void Close() noexcept;

    bool IsOpen() const noexcept { return reader_.has_value(); }

private:
    std::optional<CatalogueReader> reader_;
};

// Reads a whole file into memory. Raises the error that matches the failure
// (53 missing, 76 folder missing, 75 a folder, 70 denied, 57 I/O).
std::string ReadWholeFile(std::string_view path);

} // namespace zandrel
