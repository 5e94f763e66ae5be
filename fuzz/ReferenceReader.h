// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// The catalogue reader as it was before it was made fast: simple enough to
// be checked by eye, and kept here only as the reference the fast reader is
// compared with, byte for byte, on every input the fuzzer makes.
#include <cstddef>
#include <string>
#include <string_view>

namespace zandrel::reference {

class ReferenceReader {
public:
    explicit ReferenceReader(std::string bytes);
    bool AtEnd() const noexcept { return pos_ >= end_; }
    void ReadField(std::string& out); // raises error 62 past the end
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

} // namespace zandrel::reference
