// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace zandrel {

// A file's bytes, held once. The block is not filled before the file is read
// into it: zeroing tens of megabytes first would cost as much as the read.
// kSlack bytes after the end can be read (they hold zeros), so that a search
// can read a vector at a time up to the end.
class FileBytes {
public:
    static constexpr std::size_t kSlack = 16;

    FileBytes() = default;

    // Room for size bytes, left as the allocator gives them.
    explicit FileBytes(std::size_t size)
        : data_(std::make_unique_for_overwrite<char[]>(size + kSlack))
        , size_(size)
    {
        std::memset(data_.get() + size, 0, kSlack);
    }

    // A copy of the text, for a catalogue held in memory already.
    explicit FileBytes(std::string_view text)
        : FileBytes(text.size())
    {
        if (!text.empty())
            std::memcpy(data_.get(), text.data(), text.size());
    }

    char* Data() noexcept { return data_.get(); }
    std::size_t Size() const noexcept { return size_; }
    std::string_view View() const noexcept { return {data_.get(), size_}; }

    // Keeps the first size bytes (a file that shrank while it was read).
    void Shrink(std::size_t size) noexcept
    {
        if (size < size_) {
            size_ = size;
            std::memset(data_.get() + size, 0, kSlack);
        }
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

} // namespace zandrel
