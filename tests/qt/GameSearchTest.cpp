// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The search for the game before the first start's dialog, in a home folder
// laid out as players' tools lay theirs out, with decoys: a prefix without
// the game, a loop of links, links to the home folder and to the whole file
// system, a folder that cannot be read, a game too deep, half a game.
#include "app/qt/GameSearch.h"
#include "platform/posix/WinePrefix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zandrel::start;

namespace {

class GameSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device r;
        home_ = fs::temp_directory_path() / ("zandrel-search-" + std::to_string(::getpid()) + "-" + std::to_string(r()));
        fs::create_directories(home_);
        home_ = fs::canonical(home_);
    }

    void TearDown() override
    {
        for (const fs::path& p : locked_)
            fs::permissions(p, fs::perms::owner_all);
        fs::remove_all(home_);
    }

    std::string At(const std::string& relative) const { return (home_ / relative).string(); }

    void File(const std::string& relative)
    {
        fs::create_directories((home_ / relative).parent_path());
        std::ofstream(home_ / relative) << "x";
    }

    void Folder(const std::string& relative) { fs::create_directories(home_ / relative); }

    // A prefix as Wine makes it: its C: drive and its system registry.
    void Prefix(const std::string& relative)
    {
        Folder(relative + "/drive_c/windows");
        fs::create_directories(home_ / relative);
        std::ofstream(home_ / relative / "system.reg") << "WINE REGISTRY Version 2\n";
    }

    void Game(const std::string& relative, bool capitals = false)
    {
        File(relative + (capitals ? "/GAME/TOCA2.EXE" : "/Game/toca2.exe"));
        Folder(relative + (capitals ? "/DATA/BFAS" : "/Data/BFAS"));
    }

    void Link(const std::string& relative, const std::string& target)
    {
        fs::create_directories((home_ / relative).parent_path());
        fs::create_directory_symlink(target, home_ / relative);
    }

    void Lock(const std::string& relative)
    {
        Folder(relative);
        fs::permissions(home_ / relative, fs::perms::none);
        locked_.push_back(home_ / relative);
    }

    std::vector<std::string> Found(const std::string& winePrefix = {}, const GameSearchLimits& limits = Generous())
    {
        std::vector<std::string> found = FindGameFolders(home_.string(), winePrefix, limits).folders;
        for (std::string& f : found) {
            if (f.starts_with(home_.string() + "/"))
                f.erase(0, home_.string().size() + 1);
        }
        return found;
    }

    // Time enough for any machine: the tests check what is found, not how fast.
    static GameSearchLimits Generous()
    {
        GameSearchLimits limits;
        limits.budget = std::chrono::seconds(60);
        return limits;
    }

    fs::path home_;
    std::vector<fs::path> locked_;
};

TEST_F(GameSearchTest, FindsTheGameInEveryUsualPlaceInOrder)
{
    // Made in another order than found, so that the order is the search's.
    Prefix("Jeux/prefixe-perso");
    Game("Jeux/prefixe-perso/drive_c/Toca2", true);
    Prefix(".cxoffice/toca");
    Game(".cxoffice/toca/drive_c/Program Files/Codemasters/Toca2");
    Prefix(".wine");
    Game(".wine/drive_c/Program Files/Codemasters/Toca2");
    Prefix(".wine-toca2");
    Game(".wine-toca2/drive_c/Program Files (x86)/Codemasters/TOCA 2");
    Prefix(".wine-vide"); // a prefix without the game
    Folder(".wine-vide/drive_c/Program Files/Codemasters/Colin McRae Rally");
    Prefix(".wine-Autre");
    Game(".wine-Autre/drive_c/users/joueur/Games/Toca2");
    Prefix(".local/share/wineprefixes/toca2");
    Game(".local/share/wineprefixes/toca2/drive_c/Games/TOCA2");
    Prefix(".local/share/bottles/bottles/Toca");
    Game(".local/share/bottles/bottles/Toca/drive_c/Program Files/Codemasters/Toca2");
    Prefix(".var/app/com.usebottles.bottles/data/bottles/bottles/Course");
    Game(".var/app/com.usebottles.bottles/data/bottles/bottles/Course/drive_c/TOCA 2");
    Prefix(".PlayOnLinux/wineprefix/Toca2");
    Game(".PlayOnLinux/wineprefix/Toca2/drive_c/Program Files/Codemasters/Toca2");
    Prefix("Games/toca-2");
    Game("Games/toca-2/drive_c/Program Files/Codemasters/Toca2");
    Prefix("Games/toca-lutris/prefix");
    Game("Games/toca-lutris/prefix/drive_c/Codemasters/Toca2");
    Game("Games/CD/TOCA2", true); // copied from the CD
    Prefix(".local/share/Steam/steamapps/compatdata/4711/pfx");
    Game(".local/share/Steam/steamapps/compatdata/4711/pfx/drive_c/Toca2");
    // Steam's other name for its folder: the same games, not found twice.
    Link(".steam/steam", At(".local/share/Steam"));
    Game("Toca2-copie");
    // Decoys: a loop of links, a link to the whole file system, a folder
    // that cannot be read, half a game, a game too deep, a dangling link.
    Link(".wine/drive_c/boucle", At(".wine/drive_c"));
    Link(".wine/drive_c/users/joueur/Desktop", At(""));
    Link(".wine/drive_c/racine", "/");
    Lock(".wine/drive_c/Program Files/Codemasters/AAA verrouillé");
    File(".wine/drive_c/Program Files/Codemasters/Demi/Game/toca2.exe");
    Game(".wine/drive_c/a/b/c/d/Toca2");
    Link(".wine/drive_c/mort", At("nulle part"));
    Game(".wine/drive_c/windows/Toca2"); // Wine's own folder is passed over

    EXPECT_EQ(Found(At("Jeux/prefixe-perso")), (std::vector<std::string>{
        "Jeux/prefixe-perso/drive_c/Toca2",
        ".wine/drive_c/Program Files/Codemasters/Toca2",
        ".wine-Autre/drive_c/users/joueur/Games/Toca2",
        ".wine-toca2/drive_c/Program Files (x86)/Codemasters/TOCA 2",
        ".local/share/wineprefixes/toca2/drive_c/Games/TOCA2",
        ".local/share/bottles/bottles/Toca/drive_c/Program Files/Codemasters/Toca2",
        ".var/app/com.usebottles.bottles/data/bottles/bottles/Course/drive_c/TOCA 2",
        ".PlayOnLinux/wineprefix/Toca2/drive_c/Program Files/Codemasters/Toca2",
        ".cxoffice/toca/drive_c/Program Files/Codemasters/Toca2",
        "Games/toca-2/drive_c/Program Files/Codemasters/Toca2",
        "Games/toca-lutris/prefix/drive_c/Codemasters/Toca2",
        "Games/CD/TOCA2",
        ".steam/steam/steamapps/compatdata/4711/pfx/drive_c/Toca2",
        "Toca2-copie",
    }));
    // Without WINEPREFIX, the prefix in ~/Jeux is only found as part of the
    // home folder, too deep for its walk.
    const std::vector<std::string> unset = Found();
    ASSERT_FALSE(unset.empty());
    EXPECT_EQ(unset.front(), ".wine/drive_c/Program Files/Codemasters/Toca2");
    EXPECT_EQ(std::count(unset.begin(), unset.end(), "Jeux/prefixe-perso/drive_c/Toca2"), 0);
}

// The player of the first start as it was found wanting: the game in its
// own hidden prefix, no ~/.wine, WINEPREFIX unset.
TEST_F(GameSearchTest, FindsTheGameInItsOwnHiddenPrefix)
{
    Folder("Documents");
    Prefix(".wine-toca2");
    Game(".wine-toca2/drive_c/Program Files/Codemasters/Toca2");
    EXPECT_EQ(Found(), std::vector<std::string>{".wine-toca2/drive_c/Program Files/Codemasters/Toca2"});
}

TEST_F(GameSearchTest, StopsAtItsDepthAndItsTime)
{
    Prefix(".wine");
    Game(".wine/drive_c/un/deux/trois/quatre");
    Game(".wine/drive_c/un/deux/trois/quatre-bis/Toca2");
    Game("Games/un/deux/trois");
    Game("Games/un/deux/trois-bis/Toca2");
    EXPECT_EQ(Found(), (std::vector<std::string>{".wine/drive_c/un/deux/trois/quatre", "Games/un/deux/trois"}));

    GameSearchLimits shallow = Generous();
    shallow.prefixDepth = 3;
    shallow.gamesDepth = 2;
    EXPECT_EQ(Found({}, shallow), std::vector<std::string>{});

    GameSearchLimits none = Generous();
    none.budget = std::chrono::steady_clock::duration::zero();
    EXPECT_EQ(Found({}, none), std::vector<std::string>{});
}

TEST_F(GameSearchTest, SaysWhetherItWasCutShort)
{
    Prefix(".wine");
    Game(".wine/drive_c/Program Files/Codemasters/Toca2");
    EXPECT_FALSE(FindGameFolders(home_.string(), {}, Generous()).cutShort);
    GameSearchLimits none = Generous();
    none.budget = std::chrono::steady_clock::duration::zero();
    const GameSearchResult cut = FindGameFolders(home_.string(), {}, none);
    EXPECT_TRUE(cut.cutShort);
    EXPECT_TRUE(cut.folders.empty());
}

// `width` folders at each of `levels` levels below `top`.
void Tree(const fs::path& top, int width, int levels)
{
    fs::create_directories(top);
    if (levels == 0)
        return;
    for (int i = 0; i < width; ++i)
        Tree(top / ("dossier " + std::to_string(i)), width, levels - 1);
}

// A ~/.wine of over 20,000 folders within four levels of drive_c, which
// its walk cannot finish in its time, leaves the places after it theirs:
// the game in ~/Games and the one in another prefix are found at the
// program's own budget.
TEST_F(GameSearchTest, AHugePrefixDoesNotHideTheOthers)
{
    Prefix(".wine");
    Tree(home_ / ".wine/drive_c", 12, 4);
    Game("Games/Toca2");
    Prefix(".wine-toca2");
    Game(".wine-toca2/drive_c/Program Files/Codemasters/Toca2");
    GameSearchLimits program;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Found({}, program), (std::vector<std::string>{
        ".wine-toca2/drive_c/Program Files/Codemasters/Toca2", "Games/Toca2"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, program.budget + std::chrono::milliseconds(200));
}

// A FUSE file system whose daemon has stopped: any look into it waits for
// ever. The search gives what it found before within its time, says it was
// cut short, and its thread, left waiting, ends once the mount answers.
TEST_F(GameSearchTest, ADeadMountInAPrefixDoesNotHoldTheCallerPastItsTime)
{
    const std::string bindfs = ZANDREL_BINDFS;
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a FUSE file system for the test needs root";
    if (bindfs.empty()) {
        if (ZANDREL_REQUIRE_TOOLS)
            FAIL() << "bindfs is needed to mount a FUSE file system";
        GTEST_SKIP() << "bindfs is needed to mount a FUSE file system";
    }
    Prefix("ailleurs/prefixe");
    Game("ailleurs/prefixe/drive_c/Toca2");
    Prefix(".wine");
    Folder(".wine/drive_c/source");
    Folder(".wine/drive_c/mnt");
    Game("Games/Toca2");
    const std::string mountPoint = At(".wine/drive_c/mnt");
    const pid_t daemon = ::fork();
    ASSERT_GE(daemon, 0);
    if (daemon == 0) {
        ::execl(bindfs.c_str(), bindfs.c_str(), "-f", At(".wine/drive_c/source").c_str(), mountPoint.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Mounted once the mount point's device is another.
    struct stat folder{}, mounted{};
    ::stat(At(".wine/drive_c").c_str(), &folder);
    for (int i = 0; i < 200; ++i) {
        if (::stat(mountPoint.c_str(), &mounted) == 0 && mounted.st_dev != folder.st_dev)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (mounted.st_dev == folder.st_dev) {
        ::kill(daemon, SIGKILL);
        ::waitpid(daemon, nullptr, 0);
        GTEST_SKIP() << "this machine refuses to mount a FUSE file system";
    }
    ASSERT_EQ(::kill(daemon, SIGSTOP), 0);

    GameSearchLimits program;
    const auto start = std::chrono::steady_clock::now();
    const GameSearchResult result = FindGameFolders(home_.string(), At("ailleurs/prefixe"), program);
    const auto took = std::chrono::steady_clock::now() - start;

    // Stopped, bindfs unmounts its file system; the detach is for a daemon
    // that could not.
    ::kill(daemon, SIGCONT);
    ::kill(daemon, SIGTERM);
    ::waitpid(daemon, nullptr, 0);
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    EXPECT_LT(took, program.budget + std::chrono::milliseconds(200));
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(result.folders, std::vector<std::string>{At("ailleurs/prefixe/drive_c/Toca2")});
}

TEST_F(GameSearchTest, GameFolderCatalogueAndPrefix)
{
    struct Case {
        std::vector<std::string> files, folders;
        bool game;
    };
    const Case cases[] = {
        {{"Game/toca2.exe"}, {"Data/BFAS"}, true},
        {{"GAME/TOCA2.EXE"}, {"DATA/BFAS"}, true},
        {{"game/Toca2.Exe"}, {"data/bfas"}, true},
        {{"Game/toca2.exe"}, {"Data"}, false},
        {{"Game/toca2.exe", "Data/BFAS"}, {}, false},
        {{}, {"Game/toca2.exe", "Data/BFAS"}, false},
        {{"Game/toca.exe"}, {"Data/BFAS"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = "cas" + std::to_string(n++);
        for (const std::string& f : c.files)
            File(folder + "/" + f);
        for (const std::string& f : c.folders)
            Folder(folder + "/" + f);
        EXPECT_EQ(IsGameFolder(At(folder)), c.game) << folder;
    }

    File("jeu/PACK.DAT");
    Folder("autre/Pack.dat");
    EXPECT_TRUE(HoldsCatalogue(At("jeu")));
    EXPECT_FALSE(HoldsCatalogue(At("autre")));
    EXPECT_FALSE(HoldsCatalogue(At("absent")));

    Prefix(".wine-toca2");
    Folder(".wine-toca2/drive_c/Program Files/Codemasters/Toca2");
    Folder("sans-registre/drive_c/Toca2");
    EXPECT_EQ(zandrel::posix::PrefixAbove(At(".wine-toca2/drive_c/Program Files/Codemasters/Toca2")), At(".wine-toca2"));
    EXPECT_EQ(zandrel::posix::PrefixAbove(At("sans-registre/drive_c/Toca2")), "");
}

} // namespace
