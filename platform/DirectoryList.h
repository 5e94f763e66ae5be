// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/DriveList.h"

#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// One line of a directory list, in the order shown.
struct DirectoryEntry {
    std::string path;  // full path; a drive's root keeps its separator
    std::string name;  // what the line shows
    int level;         // indentation: the root is 0
    bool open;         // the opened directory and its ancestors show an open folder
};

// What a directory list tells the window that shows it: show the entries
// and the highlight anew.
class DirectoryListWatcher {
public:
    virtual void ShowDirectories() = 0;
    virtual ~DirectoryListWatcher() = default;
};

// The data behind a directory list control: one directory opened, its
// ancestors up to its drive's root above it, its subdirectories below.
// Indices: the opened directory is -1, its parent -2 and so on up to the
// root; its subdirectories are 0, 1, 2 and so on.
class DirectoryList {
public:
    explicit DirectoryList(const DriveList& drives);

    // Opens the directory a drive list's value names (that drive's current
    // directory) or, for any other text, that directory itself, and
    // highlights it. Raises 68 when it cannot be read; the list is then left
    // as it was.
    void SetPath(std::string_view driveOrDirectory);
    // The opened directory.
    const std::string& Path() const noexcept { return opened_; }

    int ListIndex() const noexcept { return listIndex_; }
    // Highlights the entry at index without opening it.
    void SetListIndex(int index);
    // The full path of the entry at index. Raises 76 for an index outside
    // the list.
    std::string List(int index) const;
    // The number of subdirectories.
    int ListCount() const noexcept { return static_cast<int>(entries_.size()) - static_cast<int>(aboveCount_); }

    const std::vector<DirectoryEntry>& Entries() const noexcept { return entries_; }
    // Index of the line at position (0 = top line) and back.
    int IndexOfPosition(std::size_t position) const noexcept
    {
        return static_cast<int>(position) - static_cast<int>(aboveCount_);
    }
    std::size_t PositionOfIndex(int index) const noexcept
    {
        return static_cast<std::size_t>(index + static_cast<int>(aboveCount_));
    }

    // Opens the entry at index (a double click) and highlights it.
    void OpenIndex(int index);

    // The window told of new entries or a new highlight; nullptr: no one.
    void Watch(DirectoryListWatcher* watcher) noexcept { watcher_ = watcher; }

private:
    DirectoryListWatcher* watcher_ = nullptr;
    void Open(const std::string& directory);

    const DriveList& drives_;
    std::string opened_;
    std::vector<DirectoryEntry> entries_;
    std::size_t aboveCount_ = 0; // the opened directory and its ancestors
    int listIndex_ = -1;
};

} // namespace zandrel
