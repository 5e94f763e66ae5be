// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The first start's search for the game on a large generated home folder:
// thousands of the player's own folders (documents, music, pictures, caches),
// ten Wine prefixes of the usual tools, each with a C: drive laid out as
// Wine lays it out and Wine's links back to the home folder, forty Steam
// prefixes and ten Lutris ones, with the game in four places. Measured:
// the search alone (FindGameFolders); the first start itself, from before
// Qt is set up to the folder dialog on screen (the search and the dialog of
// ChooseGameFolder, as the program runs them); and the search and dialog
// again in later rounds, once Qt has its fonts and icons. Median and worst
// of the rounds, with the number of games found. Then two homes that hide
// the game by their size: a ~/.wine of over 20,000 folders in front of
// ~/Games, and a home of 300,000 folders around ~/.wine-toca2.
// Usage: zandrel_first_start_bench [rounds] [work folder]
// Target: the first start's dialog on screen within 0.3 s, every game found,
// in the big homes too.
#include "app/qt/GameFolderDialog.h"
#include "app/qt/GameSearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace zandrel::start;

namespace {

int folders = 0;

void Folder(const fs::path& p)
{
    if (fs::create_directories(p))
        ++folders;
}

void Touch(const fs::path& p)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// `width` folders at each of `levels` levels below `top`.
void Tree(const fs::path& top, int width, int levels)
{
    Folder(top);
    if (levels == 0)
        return;
    for (int i = 0; i < width; ++i)
        Tree(top / ("dossier " + std::to_string(i)), width, levels - 1);
}

void Game(const fs::path& folder)
{
    Folder(folder / "Data/BFAS");
    Touch(folder / "Game/toca2.exe");
    Touch(folder / "Pack.dat");
}

// A prefix as Wine 8 makes one, about 450 folders in drive_c, with its user
// folders linked to the player's.
void Prefix(const fs::path& prefix, const fs::path& home)
{
    Touch(prefix / "system.reg");
    const fs::path c = prefix / "drive_c";
    for (const char* top : {"windows/system32", "windows/syswow64"}) {
        for (int i = 0; i < 40; ++i)
            Folder(c / top / ("sous-dossier" + std::to_string(i)));
    }
    for (int i = 0; i < 300; ++i)
        Folder(c / "windows/winsxs" / ("x86_microsoft.windows.composant_" + std::to_string(i)));
    for (const char* f : {"Program Files/Common Files/System", "Program Files/Internet Explorer",
                          "Program Files (x86)/Common Files/System", "Program Files (x86)/Windows Media Player",
                          "ProgramData/Microsoft/Windows/Start Menu/Programs", "users/Public/Documents"})
        Folder(c / f);
    Folder(c / "users/joueur/AppData/Roaming");
    for (const char* f : {"Desktop", "Documents", "Music", "Pictures", "Videos", "Downloads"}) {
        fs::create_directories(home / f);
        std::error_code ec;
        fs::create_directory_symlink(home / f, c / "users/joueur" / f, ec);
    }
}

std::vector<fs::path> GenerateHome(const fs::path& home)
{
    for (const char* f : {"Documents", "Music", "Pictures"})
        Tree(home / f, 14, 3);                         // about 8,400 folders
    Tree(home / ".cache", 20, 2);                      // hidden: not walked
    Tree(home / ".local/share/Trash", 20, 2);
    std::vector<fs::path> games;
    for (int i = 0; i < 10; ++i) {
        const fs::path places[] = {home / (".wine-jeu" + std::to_string(i)),
                                   home / ".local/share/wineprefixes" / ("jeu" + std::to_string(i))};
        for (const fs::path& p : places)
            Prefix(p, home);
    }
    Prefix(home / ".wine", home);
    for (int i = 0; i < 40; ++i)
        Prefix(home / ".local/share/Steam/steamapps/compatdata" / std::to_string(1000 + i) / "pfx", home);
    for (int i = 0; i < 10; ++i)
        Prefix(home / "Games" / ("jeu-" + std::to_string(i)), home);
    games.push_back(home / ".wine-toca2/drive_c/Program Files (x86)/Codemasters/TOCA 2");
    Prefix(home / ".wine-toca2", home);
    games.push_back(home / ".local/share/bottles/bottles/Toca/drive_c/Program Files/Codemasters/Toca2");
    Prefix(home / ".local/share/bottles/bottles/Toca", home);
    games.push_back(home / "Games/toca-2/drive_c/Program Files/Codemasters/Toca2");
    Prefix(home / "Games/toca-2", home);
    games.push_back(home / "Documents/TOCA2");
    for (const fs::path& g : games)
        Game(g);
    return games;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A home that hides the game behind sheer size, and what the search makes
// of it: the time it takes (median of `rounds`), whether it found the game,
// whether it said it was cut short.
struct BigHome {
    const char* what;
    fs::path home;
    fs::path game;
};

bool MeasureBigHome(const BigHome& big, int rounds)
{
    std::vector<double> times;
    bool found = true, cut = false;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const GameSearchResult result = FindGameFolders(big.home.string(), {});
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e9);
        found = found && std::find(result.folders.begin(), result.folders.end(), big.game.string()) != result.folders.end();
        cut = cut || result.cutShort;
    }
    std::printf("%s: search median %.1f ms, worst %.1f ms, the game %s%s\n", big.what, Median(times) * 1e3,
                *std::max_element(times.begin(), times.end()) * 1e3, found ? "found" : "MISSED",
                cut ? " (cut short)" : "");
    return found;
}

// ~/.wine with `width` folders at each of the four levels of drive_c,
// and the game in ~/Games.
BigHome BigPrefix(const fs::path& home, int width)
{
    Prefix(home / ".wine", home);
    Tree(home / ".wine/drive_c", width, 4);
    Game(home / "Games/Toca2");
    return {"~/.wine of ", home, home / "Games/Toca2"};
}

// `count` folders right in the home folder, and the game in ~/.wine-toca2.
BigHome FlatHome(const fs::path& home, int count)
{
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "dossier-%06d", i);
        Folder(home / name);
    }
    Prefix(home / ".wine-toca2", home);
    const fs::path game = home / ".wine-toca2/drive_c/Program Files/Codemasters/Toca2";
    Game(game);
    return {"a home of ", home, game};
}


} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("zandrel-first-start-" + std::to_string(::getpid()));
    const fs::path home = fs::absolute(work) / "home";
    fs::remove_all(home);
    std::printf("Generating %s...\n", home.c_str());
    const std::vector<fs::path> games = GenerateHome(home);
    std::printf("%d folders, the game in %zu of them\n", folders, games.size());

    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    ::unsetenv("WINEPREFIX");
    QElapsedTimer fromStart;
    fromStart.start();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    double firstStart = 0;

    std::vector<double> search, shown;
    std::size_t found = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        // The first round is the first start itself: the dialog, then the
        // search alone.
        if (r > 0) {
            t.start();
            found = FindGameFolders(home.string(), {}).folders.size();
            search.push_back(static_cast<double>(t.nsecsElapsed()) / 1e9);
        }

        // As the program does: search, then the dialog; the clock stops when
        // the dialog is on screen.
        double onScreen = 0;
        std::function<void()> watch = [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                onScreen = static_cast<double>(t.nsecsElapsed()) / 1e9;
                if (r == 0)
                    firstStart = static_cast<double>(fromStart.nsecsElapsed()) / 1e9;
                dialog->reject();
                return;
            }
            QTimer::singleShot(0, watch);
        };
        t.start();
        QTimer::singleShot(0, watch);
        ChooseGameFolder(FoundGameFolders());
        if (r > 0)
            shown.push_back(onScreen);
    }
    if (rounds == 1) {
        QElapsedTimer t;
        t.start();
        found = FindGameFolders(home.string(), {}).folders.size();
        search.push_back(static_cast<double>(t.nsecsElapsed()) / 1e9);
        shown.push_back(firstStart);
    }
    const double searchMedian = Median(search), shownMedian = Median(shown);
    const double shownWorst = *std::max_element(shown.begin(), shown.end());
    std::printf("Search (FindGameFolders): median %.1f ms, worst %.1f ms, %zu of %zu games found\n",
                searchMedian * 1e3, *std::max_element(search.begin(), search.end()) * 1e3, found, games.size());
    std::printf("First start, from before Qt is set up to the dialog on screen (%s): %.1f ms\n",
                qPrintable(QGuiApplication::platformName()), firstStart * 1e3);
    std::printf("Later rounds, search then the dialog on screen: median %.1f ms, worst %.1f ms\n",
                shownMedian * 1e3, shownWorst * 1e3);
    // Homes that hid the game from an earlier search: a huge ~/.wine in
    // front of ~/Games, and 300,000 folders around ~/.wine-toca2.
    bool bigFound = true;
    {
        const int before = folders;
        BigHome big = BigPrefix(fs::absolute(work) / "big-prefix", 12);
        const std::string what = std::string(big.what) + std::to_string(folders - before) + " folders";
        big.what = what.c_str();
        bigFound = MeasureBigHome(big, rounds) && bigFound;
    }
    {
        const int before = folders;
        std::printf("Generating a home of 300,000 folders...\n");
        std::fflush(stdout);
        BigHome big = FlatHome(fs::absolute(work) / "big-home", 300000);
        const std::string what = std::string(big.what) + std::to_string(folders - before) + " folders";
        big.what = what.c_str();
        bigFound = MeasureBigHome(big, rounds) && bigFound;
    }
    if (argc <= 2)
        fs::remove_all(work);
    const bool ok = found == games.size() && firstStart <= 0.3 && bigFound;
    if (!ok)
        std::printf("Target missed: every game found, the first start's dialog on screen within 300 ms\n");
    return ok ? 0 : 1;
}
