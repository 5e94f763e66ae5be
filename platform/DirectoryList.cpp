// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/DirectoryList.h"

#include "platform/DirectoryReading.h"
#include "platform/RuntimeError.h"
#include "platform/Text.h"

#include <algorithm>

namespace zandrel {
namespace {

// Turns one directory into the lines a directory list shows: its ancestors from the root down,
// itself, then its sorted subdirectories. SetPath and OpenIndex both settle on a path and hand it
// to Open, which rebuilds the entries, resets the highlight and tells the watcher. List and
// SetListIndex work on the entries Open left, so before a first successful Open they raise 76 for
// every index.
bool IsSeparator(char c) noexcept { return c == '/' || c == kPathSeparator; }

std::string Join(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && IsSeparator(folder.back()))
        return folder + name;
    return folder + kPathSeparator + name;
}

} // namespace

DirectoryList::DirectoryList(const DriveList& drives)
    : drives_(drives)
{
}

void DirectoryList::SetPath(std::string_view driveOrDirectory)
{
    // A drive that has gone may leave an empty folder, which Open would show as a directory
    // without subdirectories, so the drive is checked first.
    if (const DriveInfo* drive = drives_.Find(driveOrDirectory)) {
        if (!DriveIsThere(*drive))
            throw RuntimeError(errDeviceUnavailable);
        Open(drives_.CurrentDirectoryOf(*drive));
    }
    else
        Open(std::string(driveOrDirectory));
}

void DirectoryList::OpenIndex(int index)
{
    // List returns a copy, so the path stays valid while Open replaces the entries it came from.
    Open(List(index));
}

void DirectoryList::SetListIndex(int index)
{
    // With three lines down to the opened directory, -3 to ListCount() - 1 is accepted; the count
    // is cast before it is negated because an unsigned one would wrap.
    if (index < -static_cast<int>(aboveCount_) || index >= ListCount())
        throw RuntimeError(errPathNotFound);
    listIndex_ = index;
    if (watcher_)
        watcher_->ShowDirectories();
}

std::string DirectoryList::List(int index) const
{
    if (index < -static_cast<int>(aboveCount_) || index >= ListCount())
        throw RuntimeError(errPathNotFound);
    return entries_[PositionOfIndex(index)].path;
}

void DirectoryList::Open(const std::string& directory)
{
    // Everything is read before anything changes, so a directory that cannot
    // be read leaves the list showing what it showed.
    // By folded name, then by name; the positions are sorted, not the
    // strings, which keeps the sort's code small.
    const std::vector<std::string> names = ReadSubdirectories(directory);
    std::vector<std::u16string> keys;
    keys.reserve(names.size());
    std::vector<std::size_t> order;
    order.reserve(names.size());
    for (const std::string& name : names) {
        order.push_back(keys.size());
        keys.push_back(FoldedCase(name));
    }
    // Names with equal keys are ordered by their bytes, so the result does not depend on the order
    // they were read in.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey < 0 || (byKey == 0 && names[a] < names[b]);
    });

    // The root is the drive's; a path on no listed drive is shown from its
    // file-system root.
    const std::size_t driveIndex = drives_.DriveOfPath(directory);
    std::string root = driveIndex < drives_.Drives().size() ? drives_.Drives()[driveIndex].root
                                                            : FileSystemRootOf(directory);
    if (root.empty())
        root = directory;

    std::vector<DirectoryEntry> entries;
    entries.push_back({root, root, 0, true});
    std::string path = root;
    std::size_t i = root.size();
    int level = 0;
    // For "C:\Games\Old\" under the root "C:\", this adds C:\Games at level 1 and C:\Games\Old at
    // level 2; the trailing separator then leaves j equal to i, which ends the loop.
    while (i < directory.size()) {
        while (i < directory.size() && IsSeparator(directory[i]))
            ++i;
        std::size_t j = i;
        while (j < directory.size() && !IsSeparator(directory[j]))
            ++j;
        if (j == i)
            break;
        const std::string name = directory.substr(i, j - i);
        path = Join(path, name);
        entries.push_back({path, name, ++level, true});
        i = j;
    }
    // Counted before the subdirectories go in, since this count is what gives the opened directory
    // index -1.
    const std::size_t above = entries.size();
    for (const std::size_t child : order)
        entries.push_back({Join(path, names[child]), names[child], level + 1, false});

    opened_ = path;
    entries_ = std::move(entries);
    aboveCount_ = above;
    listIndex_ = -1;
    if (watcher_)
        watcher_->ShowDirectories();
}

} // namespace zandrel
