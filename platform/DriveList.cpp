// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/DriveList.h"

#include "platform/RuntimeError.h"

namespace zandrel {
namespace {

// Keeps the list's current drive and works out which drive a path lies on. DriveOfPath does the
// matching, through StartsWithRoot, both for the constructor, which starts on the working
// directory's drive, and for CurrentDirectoryOf. SetDrive looks a drive up by its text with Find
// and notifies the watcher when the choice changes.
bool IsSeparator(char c) noexcept { return c == '/' || c == '\\'; }

char LowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// "C:\" names a Windows drive, whose letters compare ignoring case.
bool StartsWithRoot(std::string_view path, std::string_view root) noexcept
{
    if (root.empty() || path.size() < root.size())
        return false;
    const bool letterDrive = root.size() >= 2 && root[1] == ':';
    for (std::size_t i = 0; i < root.size(); ++i) {
        const char a = path[i], b = root[i];
        if (a == b || (letterDrive && LowerAscii(a) == LowerAscii(b)) || (IsSeparator(a) && IsSeparator(b)))
            continue;
        return false;
    }
    // The match must end where a path component ends: the root "/media/cle" holds "/media/cle/a"
    // but not "/media/cles".
    return path.size() == root.size() || IsSeparator(root.back()) || IsSeparator(path[root.size()]);
}

} // namespace

DriveList::DriveList(std::vector<DriveInfo> drives)
    : drives_(std::move(drives))
{
    const std::size_t found = DriveOfPath(WorkingDirectory());
    // An empty list also gives 0, so Drive tests for that before it indexes.
    current_ = found < drives_.size() ? found : 0;
}

std::string DriveList::Drive() const
{
    return drives_.empty() ? std::string() : drives_[current_].text;
}

const DriveInfo* DriveList::Find(std::string_view text) const noexcept
{
    for (const DriveInfo& drive : drives_) {
        if (drive.text == text)
            return &drive;
    }
    return nullptr;
}

void DriveList::SetDrive(std::string_view text)
{
    const DriveInfo* drive = Find(text);
    if (!drive)
        throw RuntimeError(errDeviceUnavailable);
    const std::size_t index = static_cast<std::size_t>(drive - drives_.data());
    if (index == current_)
        return;
    // Set before the watcher is called, so that its handlers already read the new drive.
    current_ = index;
    if (watcher_) {
        watcher_->ShowCurrentDrive();
        watcher_->DriveChanged();
    }
}

std::size_t DriveList::DriveOfPath(std::string_view path) const
{
    std::size_t best = drives_.size();
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        // The longest matching root wins: with "/" and "/media/cle" listed, "/media/cle/a" belongs
        // to the second.
        if (StartsWithRoot(path, drives_[i].root) && (best == drives_.size() || drives_[i].root.size() > drives_[best].root.size()))
            best = i;
    }
    return best;
}

std::string DriveList::CurrentDirectoryOf(const DriveInfo& drive) const
{
    const std::string cwd = WorkingDirectory();
    const std::size_t holder = DriveOfPath(cwd);
    // With those two drives and "/media/cle/a" as working directory, asking for the "/" drive
    // gives "/", because the deeper mount is the holder.
    if (holder < drives_.size() && drives_[holder] == drive)
        return cwd;
    return drive.root;
}

} // namespace zandrel
