// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/Drives.h"

#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// What a drive list tells the window that shows it of a new current drive:
// first to show it, then to run the program's change handler.
class DriveListWatcher {
public:
    virtual void ShowCurrentDrive() = 0;
    virtual void DriveChanged() = 0;
    virtual ~DriveListWatcher() = default;
};

// The data behind a drive list control. A new current drive raises the
// change at once, inside SetDrive, whoever chose it; the same drive again
// raises nothing.
class DriveList {
public:
    // The current drive is the working directory's, else the first.
    explicit DriveList(std::vector<DriveInfo> drives);

    const std::vector<DriveInfo>& Drives() const noexcept { return drives_; }
    std::size_t CurrentIndex() const noexcept { return current_; }
    const DriveInfo& Current() const { return drives_.at(current_); }

    // The current drive's text.
    std::string Drive() const;

    // Makes the drive with that text current. Raises 68 for a text that names
    // no drive of the list.
    void SetDrive(std::string_view text);

    // The drive with that text, or nullptr.
    const DriveInfo* Find(std::string_view text) const noexcept;

    // The folder a drive's directory list opens: the working directory when
    // it lies on that drive, else the drive's root.
    std::string CurrentDirectoryOf(const DriveInfo& drive) const;

    // The index of the drive that holds path, or Drives().size() when none does.
    std::size_t DriveOfPath(std::string_view path) const;

    // The window told of a new current drive; nullptr: no one.
    void Watch(DriveListWatcher* watcher) noexcept { watcher_ = watcher; }

private:
    DriveListWatcher* watcher_ = nullptr;
    std::vector<DriveInfo> drives_;
    std::size_t current_ = 0;
};

} // namespace zandrel
