// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace zandrel {

// The error numbers the program can raise. The launch decides what to do by
// the text of error 5 alone, so nothing but "the task has no window" may use it.
enum ErrorNumber : int {
    errInvalidCall = 5,
    errOutOfMemory = 7,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errDeviceUnavailable = 68,
    errPermissionDenied = 70,
    errDiskNotReady = 71,
    errPathFileAccess = 75,
    errPathNotFound = 76,
};

// The French text the run time shows for an error number.
std::string_view ErrorText(int number);

// A failed run-time operation: its number and its French text.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(int number);
    int Number() const noexcept { return number_; }
    // One of ErrorText's texts, which live as long as the program and end in
    // a null: a copy of the error copies no text and cannot fail.
    std::string_view Text() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.data(); }

private:
    int number_;
    std::string_view text_;
};

// The error that is being handled, whatever was thrown: a trap has to treat a
// failure it did not foresee (memory, a library exception) as a failure too.
// Call it only inside a catch block.
RuntimeError CurrentError();

} // namespace zandrel
