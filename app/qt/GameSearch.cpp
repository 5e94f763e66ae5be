// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/GameSearch.h"

#include "core/GameFolder.h"
#include "platform/posix/WinePrefix.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace zandrel::start {

namespace {

using Clock = std::chrono::steady_clock;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The names the program looks for are ASCII; a letter outside ASCII never
// matches one of them, whatever its case.
bool SameName(std::string_view name, std::string_view lowerCase)
{
    return name.size() == lowerCase.size() &&
        std::equal(name.begin(), name.end(), lowerCase.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

bool NameBefore(const std::string& a, const std::string& b)
{
    const auto folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                     [](char x, char y) { return Lower(x) < Lower(y); });
    if (folded)
        return true;
    const auto foldedAfter = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                          [](char x, char y) { return Lower(x) < Lower(y); });
    return !foldedAfter && a < b;
}

struct Entry {
    std::string name;
    bool folder = false;
    bool file = false;
    bool link = false;
};

// The entries of a folder, links followed to what they name; false when it
// cannot be opened. The folder's own identity comes back in `id`.
bool ReadFolder(const std::string& path, std::vector<Entry>& entries, std::pair<dev_t, ino_t>* id = nullptr)
{
    entries.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    if (id) {
        struct stat st;
        if (::fstat(::dirfd(dir), &st) != 0) {
            ::closedir(dir);
            return false;
        }
        *id = {st.st_dev, st.st_ino};
    }
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name == "." || name == "..")
            continue;
        Entry e{std::string(name)};
        // Most file systems give the type with the name; only links and the
        // rest need a look at what they are.
        if (d->d_type == DT_DIR) {
            e.folder = true;
        } else if (d->d_type == DT_REG) {
            e.file = true;
        } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
            const std::string full = path + "/" + e.name;
            struct stat st;
            e.link = d->d_type == DT_LNK || (::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
            if (::stat(full.c_str(), &st) == 0) {
                e.folder = S_ISDIR(st.st_mode);
                e.file = S_ISREG(st.st_mode);
            }
        }
        if (e.folder || e.file)
            entries.push_back(std::move(e));
    }
    ::closedir(dir);
    return true;
}

const Entry* FindEntry(const std::vector<Entry>& entries, std::string_view lowerCase, bool folder)
{
    for (const Entry& e : entries) {
        if ((folder ? e.folder : e.file) && SameName(e.name, lowerCase))
            return &e;
    }
    return nullptr;
}

bool HoldsEntry(const std::string& folder, std::string_view lowerCase, bool isFolder)
{
    std::vector<Entry> entries;
    return ReadFolder(folder, entries) && FindEntry(entries, lowerCase, isFolder);
}

// A game folder, from its already read entries.
bool IsGameFolder(const std::string& folder, const std::vector<Entry>& entries)
{
    const Entry* game = FindEntry(entries, zandrel::game::kProgramFolder, true);
    const Entry* data = FindEntry(entries, zandrel::game::kDataFolder, true);
    return game && data && HoldsEntry(folder + "/" + game->name, zandrel::game::kProgramName, false) &&
        HoldsEntry(folder + "/" + data->name, zandrel::game::kArchiveFolder, true);
}

std::string RealPath(const std::string& path)
{
    std::string real;
    if (char* r = ::realpath(path.c_str(), nullptr)) {
        real = r;
        std::free(r);
    }
    return real;
}

bool Within(const std::string& path, const std::string& folder)
{
    return !folder.empty() &&
        (path == folder || (path.starts_with(folder) && (folder == "/" || path[folder.size()] == '/')));
}

class Search {
public:
    Search(const GameSearchLimits& limits, const std::string& home)
        : limits_(limits)
        , deadline_(Clock::now() + limits.budget)
        , home_(RealPath(home))
    {
    }

    // Looks into a prefix's C: drive. Wine links folders of its own there
    // (users/NAME/Desktop, Documents...) to the player's, and once linked the
    // whole home folder: those are left to the search of the home folder,
    // which names them as the player knows them.
    void Prefix(const std::string& prefix)
    {
        if (prefix.empty() || !OnTime())
            return;
        const std::string driveC = prefix + "/drive_c";
        Walk(driveC, limits_.prefixDepth, true, RealPath(driveC));
    }

    // Wine's own Windows folder holds hundreds of folders in every prefix
    // (winsxs alone), and never a game.
    static bool SystemFolder(const std::string& parent, const std::string& name, const std::string& prefix)
    {
        return !prefix.empty() && SameName(name, "windows") && parent.ends_with("/drive_c");
    }

    // Each prefix among a folder's subfolders (each "NAME/below" when
    // `below` is given), in name order.
    void PrefixesIn(const std::string& folder, const std::string& below = {})
    {
        for (const std::string& name : Subfolders(folder))
            Prefix(folder + "/" + name + below);
    }

    void Folder(const std::string& folder, int depth) { Walk(folder, depth, false, {}); }

    std::vector<std::string> Subfolders(const std::string& folder)
    {
        std::vector<Entry> entries;
        std::vector<std::string> names;
        if (!OnTime() || !ReadFolder(folder, entries))
            return names;
        for (Entry& e : entries) {
            if (e.folder)
                names.push_back(std::move(e.name));
        }
        std::sort(names.begin(), names.end(), NameBefore);
        return names;
    }

    std::vector<std::string> Found() { return std::move(found_); }

private:
    bool OnTime()
    {
        if (!late_ && Clock::now() >= deadline_)
            late_ = true;
        return !late_;
    }

    // `depth` levels of folders are opened below `folder`. With `prefix`
    // (its real path), a link from inside it into the home folder, or to a
    // folder above it, is not followed.
    void Walk(const std::string& folder, int depth, bool hidden, const std::string& prefix)
    {
        if (!OnTime())
            return;
        std::vector<Entry> entries;
        std::pair<dev_t, ino_t> id;
        if (!ReadFolder(folder, entries, &id) || !seen_.insert(id).second)
            return;
        if (IsGameFolder(folder, entries)) {
            found_.push_back(folder);
            return;
        }
        if (depth <= 0)
            return;
        std::vector<std::string> names;
        for (Entry& e : entries) {
            if (!e.folder || (!hidden && e.name.front() == '.') || SystemFolder(folder, e.name, prefix))
                continue;
            if (e.link && !prefix.empty()) {
                const std::string target = RealPath(folder + "/" + e.name);
                if ((Within(target, home_) || Within(home_, target)) && !Within(target, prefix))
                    continue;
            }
            names.push_back(std::move(e.name));
        }
        std::sort(names.begin(), names.end(), NameBefore);
        for (const std::string& name : names)
            Walk(folder + "/" + name, depth - 1, hidden, prefix);
    }

    GameSearchLimits limits_;
    Clock::time_point deadline_;
    std::string home_;
    bool late_ = false;
    std::set<std::pair<dev_t, ino_t>> seen_;
    std::vector<std::string> found_;
};

} // namespace

std::vector<std::string> FindGameFolders(const std::string& home, const std::string& winePrefix,
                                         const GameSearchLimits& limits)
{
    Search search(limits, home);
    search.Prefix(winePrefix);
    search.Prefix(home + "/.wine");
    for (const std::string& name : search.Subfolders(home)) {
        if (name.starts_with(".wine") && name != ".wine")
            search.Prefix(home + "/" + name);
    }
    search.PrefixesIn(home + "/.local/share/wineprefixes");
    search.PrefixesIn(home + "/.local/share/bottles/bottles");
    search.PrefixesIn(home + "/.var/app/com.usebottles.bottles/data/bottles/bottles");
    search.PrefixesIn(home + "/.PlayOnLinux/wineprefix");
    search.PrefixesIn(home + "/.cxoffice");
    // Lutris makes the game's folder the prefix, or puts one inside it.
    const std::string games = home + "/Games";
    search.PrefixesIn(games);
    search.PrefixesIn(games, "/prefix");
    search.Folder(games, limits.gamesDepth);
    search.PrefixesIn(home + "/.steam/steam/steamapps/compatdata", "/pfx");
    search.PrefixesIn(home + "/.local/share/Steam/steamapps/compatdata", "/pfx");
    search.Folder(home, limits.homeDepth);
    return search.Found();
}

bool IsGameFolder(const std::string& folder)
{
    std::vector<Entry> entries;
    return ReadFolder(folder, entries) && IsGameFolder(folder, entries);
}

bool HoldsCatalogue(const std::string& folder)
{
    return HoldsEntry(folder, "pack.dat", false);
}

} // namespace zandrel::start
