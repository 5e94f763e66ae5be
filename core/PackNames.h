// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/LargePages.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// Pack names in file order, held in one buffer. A catalogue can hold a
// million records: one allocation per name would cost more than reading
// them, and a list control can draw a name straight from here.
class PackNames {
public:
    void Append(std::string_view name)
    {
        text_.append(name);
        ends_.push_back(text_.size());
    }

    // Appends the name that write appends to the string it is given, so a
    // reader can turn a field into text straight into the buffer.
    template <class Write>
    void AppendWritten(Write&& write)
    {
        write(text_);
        ends_.push_back(text_.size());
    }

    void Reserve(std::size_t count, std::size_t bytes)
    {
        ends_.reserve(count);
        text_.reserve(bytes);
        PreferLargePages(text_.data(), text_.capacity());
        PreferLargePages(ends_.data(), ends_.capacity() * sizeof(std::size_t));
    }

    std::size_t size() const noexcept { return ends_.size(); }
    bool empty() const noexcept { return ends_.empty(); }

    std::string_view operator[](std::size_t i) const noexcept
    {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }

    // Every name, one after the other, with nothing between them.
    std::string_view Text() const noexcept { return text_; }

    // Moves other's names after these, leaving other empty.
    void Append(PackNames&& other)
    {
        if (empty()) {
            *this = std::move(other);
        } else {
            const std::size_t base = text_.size();
            text_.append(other.text_);
            ends_.reserve(ends_.size() + other.ends_.size());
            for (std::size_t end : other.ends_)
                ends_.push_back(base + end);
        }
        other = PackNames();
    }

private:
    std::string text_;
    std::vector<std::size_t> ends_;
};

} // namespace zandrel
