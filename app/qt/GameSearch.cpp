// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/GameSearch.h"

#include "core/GameFolder.h"
#include "platform/posix/WinePrefix.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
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

// What the search and its caller share. The search's thread holds it too,
// so a thread left waiting on a dead mount never touches freed memory.
struct SharedResults {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::size_t, std::string>> found; // place, folder
    bool done = false;
    bool cutShort = false;
    std::atomic<bool> abandoned{false};
};

class Search {
public:
    Search(const GameSearchLimits& limits, const std::string& home, Clock::time_point deadline,
           std::shared_ptr<SharedResults> shared)
        : limits_(limits)
        , deadline_(deadline)
        , home_(home)
        , realHome_(RealPath(home))
        , shared_(std::move(shared))
    {
    }

    void Run(const std::string& winePrefix)
    {
        AddPlaces(winePrefix);
        // The known places first, each with its share of three quarters of
        // what is left, so the home folder's walk keeps a part of the time;
        // it comes last, then whatever was cut short goes on in order.
        const std::size_t known = places_.size() - 1;
        for (std::size_t i = 0; i < known; ++i)
            Walk(i, Share(3, 4, known - i));
        Walk(known, Share(1, 2, 1));
        for (std::size_t i = 0; i < places_.size(); ++i)
            Walk(i, deadline_);
        bool cut = listingCut_;
        for (const Place& place : places_)
            cut = cut || !place.queue.empty();
        const std::lock_guard lock(shared_->mutex);
        shared_->cutShort = cut;
        shared_->done = true;
        shared_->changed.notify_all();
    }

private:
    struct Node {
        std::string path;
        int depth;
    };

    // A place walked breadth first. In a prefix (its drive_c, and that
    // folder's real path once reached) hidden folders are walked too, and
    // links out of it into the home folder are not.
    struct Place {
        std::deque<Node> queue;
        bool hidden = false;
        std::string driveC;
        std::string realDriveC;
    };

    Clock::time_point Share(int num, int den, std::size_t placesLeft) const
    {
        const auto now = Clock::now();
        if (now >= deadline_)
            return deadline_;
        return now + (deadline_ - now) * num / den / static_cast<int>(placesLeft);
    }

    bool Stopped(Clock::time_point until) const
    {
        if (shared_->abandoned.load(std::memory_order_relaxed))
            return true;
        const auto now = Clock::now();
        return now >= until || now >= deadline_;
    }

    void AddPrefix(const std::string& prefix)
    {
        if (prefix.empty())
            return;
        const std::string driveC = prefix + "/drive_c";
        Place place;
        place.hidden = true;
        place.driveC = driveC;
        place.queue.push_back({driveC, limits_.prefixDepth});
        places_.push_back(std::move(place));
    }

    void AddFolder(const std::string& folder, int depth)
    {
        Place place;
        place.queue.push_back({folder, depth});
        places_.push_back(std::move(place));
    }

    // Each prefix among a folder's subfolders (each "NAME/below" when
    // `below` is given), in name order.
    void AddPrefixesIn(const std::string& folder, const std::string& below = {})
    {
        for (const std::string& name : Subfolders(folder))
            AddPrefix(folder + "/" + name + below);
    }

    void AddPlaces(const std::string& winePrefix)
    {
        AddPrefix(winePrefix);
        AddPrefix(home_ + "/.wine");
        for (const std::string& name : Subfolders(home_, ".wine")) {
            if (name != ".wine")
                AddPrefix(home_ + "/" + name);
        }
        AddPrefixesIn(home_ + "/.local/share/wineprefixes");
        AddPrefixesIn(home_ + "/.local/share/bottles/bottles");
        AddPrefixesIn(home_ + "/.var/app/com.usebottles.bottles/data/bottles/bottles");
        AddPrefixesIn(home_ + "/.PlayOnLinux/wineprefix");
        AddPrefixesIn(home_ + "/.cxoffice");
        // Lutris makes the game's folder the prefix, or puts one inside it.
        const std::string games = home_ + "/Games";
        const std::vector<std::string> lutris = Subfolders(games);
        for (const std::string& name : lutris)
            AddPrefix(games + "/" + name);
        for (const std::string& name : lutris)
            AddPrefix(games + "/" + name + "/prefix");
        AddFolder(games, limits_.gamesDepth);
        AddPrefixesIn(home_ + "/.steam/steam/steamapps/compatdata", "/pfx");
        AddPrefixesIn(home_ + "/.local/share/Steam/steamapps/compatdata", "/pfx");
        AddFolder(home_, limits_.homeDepth);
    }

    // A folder's subfolders (those whose names start with `start`, when
    // given), in name order.
    std::vector<std::string> Subfolders(const std::string& folder, std::string_view start = {})
    {
        std::vector<std::string> names;
        if (Stopped(deadline_)) {
            listingCut_ = true;
            return names;
        }
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return names;
        while (const dirent* d = ::readdir(dir)) {
            const std::string_view name = d->d_name;
            if (name == "." || name == ".." || !name.starts_with(start))
                continue;
            bool isFolder = d->d_type == DT_DIR;
            if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
                struct stat st;
                isFolder = ::stat((folder + "/" + std::string(name)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (isFolder)
                names.emplace_back(name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end(), NameBefore);
        return names;
    }

    // Wine's own Windows folder holds hundreds of folders in every prefix
    // (winsxs alone), and never a game.
    static bool SystemFolder(const std::string& parent, const std::string& name, const Place& place)
    {
        return !place.driveC.empty() && parent == place.driveC && SameName(name, "windows");
    }

    void Walk(std::size_t index, Clock::time_point until)
    {
        Place& place = places_[index];
        while (!place.queue.empty() && !Stopped(until)) {
            Node node = std::move(place.queue.front());
            place.queue.pop_front();
            Visit(index, place, node);
        }
    }

    void Visit(std::size_t index, Place& place, const Node& node)
    {
        std::vector<Entry> entries;
        std::pair<dev_t, ino_t> id;
        if (!ReadFolder(node.path, entries, &id) || !seen_.insert(id).second)
            return;
        // Known only when the walk gets there: listing a place reads nothing.
        if (!place.driveC.empty() && place.realDriveC.empty())
            place.realDriveC = RealPath(node.path);
        if (IsGameFolder(node.path, entries)) {
            const std::lock_guard lock(shared_->mutex);
            shared_->found.emplace_back(index, node.path);
            return;
        }
        if (node.depth <= 0)
            return;
        std::vector<std::string> names;
        for (Entry& e : entries) {
            if (!e.folder || (!place.hidden && e.name.front() == '.') || SystemFolder(node.path, e.name, place))
                continue;
            if (e.link && !place.driveC.empty()) {
                const std::string target = RealPath(node.path + "/" + e.name);
                if ((Within(target, realHome_) || Within(realHome_, target)) && !Within(target, place.realDriveC))
                    continue;
            }
            names.push_back(std::move(e.name));
        }
        std::sort(names.begin(), names.end(), NameBefore);
        for (const std::string& name : names)
            place.queue.push_back({node.path + "/" + name, node.depth - 1});
    }

    GameSearchLimits limits_;
    Clock::time_point deadline_;
    std::string home_;
    std::string realHome_;
    std::shared_ptr<SharedResults> shared_;
    std::vector<Place> places_;
    bool listingCut_ = false;
    std::set<std::pair<dev_t, ino_t>> seen_;
};

} // namespace

GameSearchResult FindGameFolders(const std::string& home, const std::string& winePrefix,
                                 const GameSearchLimits& limits)
{
    auto shared = std::make_shared<SharedResults>();
    const Clock::time_point deadline = Clock::now() + limits.budget;
    const auto run = [shared, limits, home, winePrefix, deadline] {
        try {
            Search(limits, home, deadline, shared).Run(winePrefix);
        } catch (const std::exception&) {
            // Out of memory: what was found stands, as after a cut.
            const std::lock_guard lock(shared->mutex);
            shared->cutShort = true;
            shared->done = true;
            shared->changed.notify_all();
        }
    };
    try {
        // Never joined: a thread held in a call to a dead mount could keep
        // the program from ending.
        std::thread(run).detach();
    } catch (const std::system_error&) {
        run();
    }
    // A moment past the deadline for the search to see it and say so.
    std::unique_lock lock(shared->mutex);
    const bool done = shared->changed.wait_until(lock, deadline + std::chrono::milliseconds(20),
                                                 [&] { return shared->done; });
    if (!done)
        shared->abandoned = true;
    std::vector<std::pair<std::size_t, std::string>> found = shared->found;
    const bool cutShort = !done || shared->cutShort;
    lock.unlock();
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    GameSearchResult result;
    result.cutShort = cutShort;
    for (auto& [place, folder] : found)
        result.folders.push_back(std::move(folder));
    return result;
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
