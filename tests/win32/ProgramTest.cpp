// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Zandrel.exe tested from outside, as a user sees it: started in prepared
// game folders, driven through window messages and synthesised input.
//
//     zandrel_win32_checks.exe [--dpi N] [GoogleTest's flags]
//     zandrel_win32_checks.exe --pose STATE
//
// --dpi: the screen DPI the run expects; the AtEveryDpi tests
// (LayoutTest.cpp) are the ones worth running again at other DPIs. --pose
// holds the program in one state for a screenshot. The run must provide a
// drive y: that cannot be read.
#include "Scenario.h"

#include <cstring>
#include <map>

using namespace zandrel;
using namespace zandrel::wintest;

namespace {

// What a folder holds: every file's name and content.
std::map<std::wstring, std::string> Snapshot(const std::wstring& folder)
{
    std::map<std::wstring, std::string> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[found.cFileName] = ReadBytes(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

const wchar_t kHelper[] = L"--zandrel-elevated-copy ";

TEST_F(StartUp, WithoutCatalogueTheBoxComesFirst)
{
    Prepare(false);
    Zandrel& z = Start();
    HWND box = z.WaitBox(8000);
    ASSERT_TRUE(box != nullptr) << "a message box at start";
    const BoxContent content = ReadBox(box);
    EXPECT_TRUE(SameBox(content, "Fichier de données erroné ou absent", "Erreur", true)) << "the catalogue error: " + Describe({content});
    HWND main = z.Form(Title(Main()));
    EXPECT_TRUE(main != nullptr && !IsWindowVisible(main)) << "the box comes before the main window is shown";
    CloseBox(box);
    main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "then the main window";
    EXPECT_TRUE(ComboItems(MainControl(main, "cboPack")).empty()) << "with an empty pack list";
}

// "&Installer" with each kind of choice.
TEST_F(Install, EachKindOfChoice)
{
    struct Case {
        const char* name;
        int downPresses; // how many entries the arrow key steps through; 0: no choice
        std::vector<std::pair<std::string, bool>> boxes; // text, critical icon; title follows
        const char* title;
        std::string mainCar;
    };
    const Case cases[] = {
        {"one matching record", 2, {{"Pack Voiture d'été installé", false}}, "Zandrel", "ete"},
        {"two records of one name", 1, {{"Pack Écurie Zandrel installé", false}, {"Pack Écurie Zandrel installé", false}},
            "Zandrel", "ecurie, second"},
        {"a missing archive", 4, {{"Problème lors de la copie de fichiers", true}}, "Erreur", "original car"},
        {"no pack chosen", 0, {{"Veuillez sélectionner un pack", false}}, "Zandrel", "original car"},
    };
    auto row = [&](const Case& c) {
        Prepare();
        Zandrel& z = Start();
        HWND main = z.WaitVisibleForm(Title(Main()));
        ASSERT_TRUE(main != nullptr) << "main window shown";
        HWND packs = MainControl(main, "cboPack");
        if (c.downPresses) {
            // Chosen as a user does: into the pack list, then the arrow keys.
            EXPECT_TRUE(BringToFront(main)) << "main window in front";
            PressKey(VK_TAB);
            PressKey(VK_TAB);
            EXPECT_TRUE(FocusIn(main, packs)) << "two tabs lead to the pack list";
            for (int i = 0; i < c.downPresses; ++i)
                PressKey(VK_DOWN);
            const std::wstring chosen = W(CataloguePackNames()[static_cast<std::size_t>(c.downPresses - 1)]);
            EXPECT_TRUE(WaitFor([&] { return TextOf(packs) == chosen; }, 2000)) << "the arrow keys step to \"" + U(chosen) + "\"";
        }
        ClickButton(MainControl(main, "cmdInstall"));
        const auto boxes = TakeBoxes(z, c.boxes.size());
        bool same = boxes.size() == c.boxes.size();
        for (std::size_t i = 0; same && i < boxes.size(); ++i)
            same = SameBox(boxes[i], c.boxes[i].first, c.title, c.boxes[i].second) && boxes[i].owner == main;
        EXPECT_TRUE(same) << "boxes owned by the main window: " + Describe(boxes);
        EXPECT_TRUE(ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == c.mainCar) << "MainCar7.bfa holds \"" + c.mainCar + "\"";
        EXPECT_TRUE(z.Running() && IsWindowVisible(main)) << "the program goes on";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"&Installer\": ") + c.name);
        row(c);
    }
}

// A name longer than the field, chosen: the closed field shows its start.
TEST_F(Install, ALongNameChosenShowsItsStart)
{
    HWND main = StartMain();
    ASSERT_TRUE(main != nullptr) << "main window shown";
    HWND packs = MainControl(main, "cboPack");
    EXPECT_TRUE(BringToFront(main)) << "main window in front";
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    EXPECT_TRUE(FocusIn(main, packs)) << "two tabs lead to the pack list";
    for (std::size_t i = 0; i < CataloguePackNames().size(); ++i)
        PressKey(VK_DOWN);
    const std::wstring chosen = W(CataloguePackNames().back());
    EXPECT_TRUE(WaitFor([&] { return TextOf(packs) == chosen; }, 2000)) << "the arrow keys step to \"" + U(chosen) + "\"";
    // The combo box's edit field, its one child of that class.
    HWND field = FindWindowExW(packs, nullptr, L"Edit", nullptr);
    EXPECT_TRUE(field && WaitFor([&] { return SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0) == 0; }, 2000))
        << "the closed field shows the name's start (first character shown: "
        << (field ? SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0) : -1) << ")";
}

// The game under the prefix's Program Files, with an old copy of its
// MainCar7.bfa in the player's VirtualStore: Wine runs every program with a
// full token and virtualizes nothing, so the game reads the real file, and
// "&Installer" writes that one and leaves the VirtualStore's copy alone.
TEST_F(Install, UnderProgramFilesWritesTheRealFileNotAnOldVirtualStoreCopy)
{
    wchar_t value[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"ProgramFiles", value, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH) << "the prefix has a Program Files folder";
    game.path = std::wstring(value, n) + L"\\TOCA 2 zandrel-checks"; // removed by TearDown
    const std::wstring bfas = game.path + L"\\Data\\BFAS";
    RemoveTree(game.path);
    MakeFolders(bfas);
    WriteBytes(bfas + L"\\MainCar7.bfa", "original car");
    WriteBytes(bfas + L"\\ete.bfa", "ete");
    WriteBytes(game.path + L"\\Pack.dat", "\"ete.bfa\",\"Voiture d'\xE9t\xE9\"\r\n");
    const std::wstring local = ProgramFolder() + L"\\work\\vs-profile\\AppData\\Local";
    const std::wstring store = local + L"\\VirtualStore" + bfas.substr(2);
    MakeFolders(store);
    WriteBytes(store + L"\\MainCar7.bfa", "vieille copie");

    // The program inherits the player's profile from this one's
    // environment, given back whatever way the test ends.
    struct ProfileFor {
        std::wstring saved;
        bool had;
        explicit ProfileFor(const std::wstring& local)
        {
            wchar_t old[MAX_PATH];
            const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", old, MAX_PATH);
            had = length > 0 && length < MAX_PATH;
            saved.assign(old, had ? length : 0);
            SetEnvironmentVariableW(L"LOCALAPPDATA", local.c_str());
        }
        ~ProfileFor() { SetEnvironmentVariableW(L"LOCALAPPDATA", had ? saved.c_str() : nullptr); }
    } profile(local);

    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "main window shown";
    SendMessageW(MainControl(main, "cboPack"), CB_SETCURSEL, 0, 0);
    ClickButton(MainControl(main, "cmdInstall"));
    const auto boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Pack Voiture d'été installé", "Zandrel", false)) << "the pack is installed: " + Describe(boxes);
    EXPECT_EQ(ReadBytes(bfas + L"\\MainCar7.bfa"), "ete") << "the real MainCar7.bfa holds the pack";
    EXPECT_TRUE(ReadBytes(store + L"\\MainCar7.bfa") == "vieille copie" && Snapshot(store).size() == 1) << "the VirtualStore's copy is left as it was";
}

// 150,000 packs, past what 16-bit counts hold: every whole name can be read
// from another process, as a screen reader reads them, and the last one
// installs.
TEST_F(Catalogue, Of150000PacksEveryNameReadFromOutside)
{
    constexpr int kPacks = 150000;
    Prepare(false, false);
    std::string catalogue;
    char line[80];
    for (int i = 0; i < kPacks; ++i)
        catalogue.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "\"p%d.bfa\",\"Pack n\xB0 %d\"\r\n", i, i)));
    WriteBytes(game.path + L"\\Pack.dat", catalogue);
    WriteBytes(game.path + L"\\Data\\BFAS\\p" + std::to_wstring(kPacks - 1) + L".bfa", "the last pack");
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()), 30000);
    ASSERT_TRUE(main != nullptr) << "main window shown";
    HWND packs = MainControl(main, "cboPack");
    EXPECT_TRUE(ClassOf(packs) == L"ComboBox") << "the pack list is Windows' own combo box: " + U(ClassOf(packs));
    const std::vector<std::wstring> items = ComboItems(packs);
    int wrong = 0;
    for (int i = 0; i < kPacks && i < static_cast<int>(items.size()); ++i)
        wrong += items[static_cast<std::size_t>(i)] != L"Pack n\u00B0 " + std::to_wstring(i);
    EXPECT_TRUE(items.size() == kPacks && wrong == 0) << "CB_GETLBTEXT from this process reads " + std::to_string(items.size())
            + " names, " + std::to_string(wrong) + " of them not the catalogue's";
    EXPECT_TRUE(TextOf(packs).empty() && SendMessageW(packs, CB_GETCURSEL, 0, 0) == CB_ERR) << "none chosen";
    const std::wstring last = L"Pack n\u00B0 " + std::to_wstring(kPacks - 1);
    SendMessageW(packs, CB_SETCURSEL, kPacks - 1, 0);
    EXPECT_TRUE(TextOf(packs) == last) << "choosing the last entry shows \"" + U(last) + "\": \"" + U(TextOf(packs)) + "\"";
    ClickButton(MainControl(main, "cmdInstall"));
    const auto boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Pack " + U(last) + " install\xC3\xA9", "Zandrel", false)) << "it installs: " + Describe(boxes);
    EXPECT_TRUE(ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == "the last pack") << "MainCar7.bfa holds the last pack";
}

// A million packs, one of them far wider than the others, in Windows' own
// combo box: driven as a user drives it, with the keyboard and the mouse,
// its field shows the choice and Enter installs it.
TEST_F(Catalogue, OfAMillionPacksInWindowsOwnComboBox)
{
    constexpr long kPacks = 1000000, kWide = 654321;
    Prepare(false, false);
    auto name = [](long i) {
        return i == kWide ? W(CataloguePackNames().back()) : L"Voiture d'\u00E9t\u00E9 n\u00B0 " + std::to_wstring(i);
    };
    std::string catalogue;
    catalogue.reserve(static_cast<std::size_t>(kPacks) * 40);
    char line[160];
    for (long i = 0; i < kPacks; ++i) {
        if (i == kWide)
            catalogue += "\"wide.bfa\",\"Championnat britannique des voitures de tourisme 1998, \xE9" "curies priv\xE9" "es\"\r\n";
        else
            catalogue.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "\"h%ld.bfa\",\"Voiture d'\xE9t\xE9 n\xB0 %ld\"\r\n", i, i)));
    }
    WriteBytes(game.path + L"\\Pack.dat", catalogue);
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()), 60000);
    ASSERT_TRUE(main != nullptr) << "main window shown";
    EXPECT_TRUE(z.Box() == nullptr) << "no message box";
    HWND packs = MainControl(main, "cboPack");
    ASSERT_TRUE(ClassOf(packs) == L"ComboBox") << "the pack list is Windows' own combo box: " + U(ClassOf(packs));
    EXPECT_TRUE(SendMessageW(packs, CB_GETCOUNT, 0, 0) == kPacks) << "every entry";
    bool whole = true;
    for (long i : {0L, kWide, kPacks / 2, kPacks - 1}) {
        const LRESULT length = SendMessageW(packs, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        const LRESULT got = SendMessageW(packs, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
        whole = whole && text == name(i);
    }
    EXPECT_TRUE(whole) << "another process reads whole names, the first, the last and the wide one among them";
    EXPECT_TRUE(TextOf(packs).empty() && SendMessageW(packs, CB_GETCURSEL, 0, 0) == CB_ERR) << "none chosen";
    CheckOpenListWidth(main, packs, name(kWide));

    auto shows = [&](long i) { return WaitFor([&] { return TextOf(packs) == name(i); }, 3000); };
    HWND list = nullptr;
    auto open = [&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) != 0 && (list = OpenListOf(packs)) != nullptr; };
    auto closed = [&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) == 0; };
    // The pointer away from where the list opens: an open list follows it.
    MoveMouse(0, 0);
    BringToFront(main);
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    EXPECT_TRUE(FocusIn(main, packs)) << "two tabs lead to the pack list";
    PressKey(VK_DOWN);
    EXPECT_TRUE(shows(0)) << "closed, Down steps to the first entry: \"" + U(TextOf(packs)) + "\"";
    PressKey(VK_DOWN);
    EXPECT_TRUE(shows(1)) << "and to the second: \"" + U(TextOf(packs)) + "\"";
    PressKey(VK_F4);
    EXPECT_TRUE(WaitFor(open, 3000) && SendMessageW(list, LB_GETCURSEL, 0, 0) == 1) << "F4 opens the list, the chosen entry highlighted";
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor(closed, 3000) && shows(2)) << "Down in the open list, then Enter, chooses the third entry: \"" + U(TextOf(packs)) + "\"";
    Sleep(300);
    EXPECT_TRUE(z.Box() == nullptr) << "Enter in the open list installs nothing";

    // The mouse: the button opens the list, a click on a line chooses it.
    RECT field;
    GetWindowRect(packs, &field);
    ClickAt(field.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1, (field.top + field.bottom) / 2, 1);
    const bool opened = WaitFor(open, 3000);
    EXPECT_TRUE(opened) << "a click on the button opens the list";
    if (opened) {
        const long top = static_cast<long>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        POINT p{Px(300), 2 * height + height / 2};
        ClientToScreen(list, &p);
        ClickAt(p.x, p.y, 1);
        EXPECT_TRUE(WaitFor(closed, 3000) && shows(top + 2)) << "a click on the third line shown chooses it: \"" + U(TextOf(packs)) + "\", expected \"" + U(name(top + 2)) + "\"";
    }

    // The last entry, chosen from outside, shown at the bottom of the open
    // list; Enter, closed, installs it.
    SendMessageW(packs, CB_SETCURSEL, kPacks - 1, 0);
    EXPECT_TRUE(shows(kPacks - 1)) << "the last entry chosen";
    MoveMouse(0, 0);
    BringToFront(main);
    PressKey(VK_F4);
    const bool openedAgain = WaitFor(open, 3000);
    const bool atLast = openedAgain && WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == kPacks - 1; }, 3000);
    const LRESULT top = openedAgain ? SendMessageW(list, LB_GETTOPINDEX, 0, 0) : -1;
    EXPECT_TRUE(openedAgain && atLast && top > kPacks - 100) << std::string("the open list shows the last entry: ") + (openedAgain ? "open" : "not open")
            + ", top line " + std::to_string(top) + (atLast ? ", the last entry highlighted" : "");
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitFor(closed, 3000)) << "Esc closes it";
    WriteBytes(game.path + L"\\Data\\BFAS\\h" + std::to_wstring(kPacks - 1) + L".bfa", "the last pack");
    EXPECT_TRUE(FocusIn(main, packs)) << "the pack list still has the focus";
    PressKey(VK_RETURN);
    const auto boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Pack " + U(name(kPacks - 1)) + " install\xC3\xA9", "Zandrel", false)) << "Enter installs the chosen pack: " + Describe(boxes);
    EXPECT_TRUE(ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == "the last pack") << "MainCar7.bfa holds the last pack";
}

// Typing, arrows, Enter, access keys, tab order.
TEST_F(Keys, DriveTheMainAndHelpWindows)
{
    Prepare(true, false);
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "main window shown";
    HWND packs = MainControl(main, "cboPack");
    EXPECT_TRUE(BringToFront(main)) << "main window in front";

    // Typing in the pack list changes nothing; the arrows still step.
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    EXPECT_TRUE(FocusIn(main, packs)) << "the pack list has the focus";
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        const wchar_t pasted[] = L"collé";
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
        std::memcpy(GlobalLock(memory), pasted, sizeof pasted);
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
    TypeText(L"abc é");
    PressKey(VK_BACK);
    PressKey('V', false, true);
    PressKey(VK_INSERT, false, false, true);
    Sleep(200);
    EXPECT_TRUE(TextOf(packs).empty()) << "letters, Backspace, Ctrl+V and Shift+Insert leave the pack text empty: \"" + U(TextOf(packs)) + "\"";
    // The field's context menu, from the keyboard: its fourth entry is
    // "Paste".
    PressKey(VK_APPS);
    Sleep(200);
    for (int i = 0; i < 4; ++i)
        PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Sleep(200);
    PressKey(VK_ESCAPE);
    Sleep(200);
    EXPECT_TRUE(TextOf(packs).empty()) << "nor does the context menu's paste: \"" + U(TextOf(packs)) + "\"";
    EXPECT_TRUE(FocusIn(main, packs)) << "the pack list keeps the focus";
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    const std::wstring second = W(CataloguePackNames()[1]);
    EXPECT_TRUE(WaitFor([&] { return TextOf(packs) == second; }, 2000)) << "two Down presses choose the second pack";
    // Open, the list highlights the chosen entry; the arrows move in it and
    // Enter chooses.
    PressKey(VK_F4);
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 2000)) << "F4 opens the list";
    EXPECT_TRUE(SendMessageW(packs, CB_GETCURSEL, 0, 0) == 1) << "with the second pack highlighted";
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 2000)) << "Enter closes it";
    EXPECT_TRUE(TextOf(packs) == W(CataloguePackNames()[2]) && SendMessageW(packs, CB_GETCURSEL, 0, 0) == 2) << "Down in the open list chose the third pack: \"" + U(TextOf(packs)) + "\"";
    PressKey(VK_UP);
    EXPECT_TRUE(WaitFor([&] { return TextOf(packs) == second; }, 2000)) << "Up, closed, steps back to the second pack";
    TypeText(L"x");
    PressKey(VK_BACK);
    Sleep(200);
    EXPECT_TRUE(TextOf(packs) == second) << "typing over a chosen pack changes nothing";

    // Enter with the focus in the pack list presses "&Installer".
    PressKey(VK_RETURN);
    auto boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Pack Voiture d'été installé", "Zandrel", false)) << "Enter in the pack list installs: " + Describe(boxes);

    // The access keys.
    EXPECT_TRUE(BringToFront(main)) << "main window in front again";
    PressKey('L', true);
    boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Répertoire mal choisi ou fichier absent", "Erreur", true)) << "Alt+L launches, and a folder without the game says so: " + Describe(boxes);
    EXPECT_TRUE(BringToFront(main)) << "main window in front again";
    PressKey('I', true);
    boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Pack Voiture d'été installé", "Zandrel", false)) << "Alt+I installs: " + Describe(boxes);

    EXPECT_TRUE(BringToFront(main)) << "main window in front again";
    PressKey('A', true);
    HWND help = z.WaitVisibleForm(Title(Help()));
    EXPECT_TRUE(help != nullptr) << "Alt+A shows the help window";
    if (help) {
        EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(main); })) << "and disables the main window";
        BringToFront(help);
        PressKey(VK_ESCAPE);
        Sleep(300);
        EXPECT_TRUE(IsWindowVisible(help) && !IsWindowEnabled(main)) << "Esc does nothing in the help window";
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); })) << "Enter is \"OK\": help hidden, main enabled";
        EXPECT_TRUE(BringToFront(main)) << "main window in front again";
        PressKey('A', true);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(help) && z.Form(Title(Help())) == help; })) << "a second Alt+A shows the same window";
        PostMessageW(help, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); })) << "closing the help window is \"OK\"";
    }

    // Focus comes back to where it was (Alt+A put it on "&Aide"); from
    // there Tab goes round the window in the layout's order; Enter presses
    // the button that has the focus.
    EXPECT_TRUE(BringToFront(main)) << "main window in front again";
    EXPECT_TRUE(WaitFor([&] { return FocusIn(main, MainControl(main, "cmdAide")); }, 2000)) << "the focus is back on \"&Aide\"";
    const char* round[] = {"cmdQuit", "dlbDrive", "dlbRep", "cboPack", "cmdInstall", "cmdLaunch", "cmdAide", "cmdQuit"};
    for (const char* control : round) {
        PressKey(VK_TAB);
        EXPECT_TRUE(WaitFor([&] { return FocusIn(main, MainControl(main, control)); }, 1000)) << std::string("Tab reaches ") + control;
    }
    PressKey(VK_RETURN);
    HWND about = z.WaitVisibleForm(Title(About()));
    EXPECT_TRUE(about != nullptr) << "Enter on \"&Quitter\" presses it, not the default button";
    EXPECT_TRUE(z.Box() == nullptr) << "and installs nothing";
    EXPECT_TRUE(!IsWindowVisible(main)) << "the main window is hidden";
}

// The exit window: its 2.5 s wait, then each way of ending.
TEST_F(ExitWindow, WaitsThenEndsEachWay)
{
    enum class Way { Click, Enter, Escape, Close };
    struct Case {
        const char* name;
        Way way;
        bool altQ;
    };
    const Case cases[] = {
        {"\"Quitter\" clicked", Way::Click, false},
        {"Enter", Way::Enter, true},
        {"Esc", Way::Escape, false},
        {"closing it while it waits", Way::Close, false},
    };
    auto row = [&](const Case& c) {
        Prepare();
        Zandrel& z = Start();
        HWND main = z.WaitVisibleForm(Title(Main()));
        ASSERT_TRUE(main != nullptr) << "main window shown";
        BringToFront(main);
        RECT mainRect;
        GetWindowRect(main, &mainRect);
        MoveMouse((mainRect.left + mainRect.right) / 2 - 5, (mainRect.top + mainRect.bottom) / 2 - 5);
        MoveMouse((mainRect.left + mainRect.right) / 2, (mainRect.top + mainRect.bottom) / 2);
        CURSORINFO before{};
        before.cbSize = sizeof before;
        WaitFor([&] { return GetCursorInfo(&before) && before.hCursor; }, 1000);
        const HCURSOR defaultPointer = before.hCursor;
        if (c.altQ) {
            PressKey('Q', true);
        } else {
            ClickButton(MainControl(main, "cmdQuit"));
        }
        HWND about = z.WaitVisibleForm(Title(About()));
        const DWORD shown = GetTickCount();
        ASSERT_TRUE(about != nullptr) << "\"&Quitter\" shows the exit window";
        EXPECT_TRUE(!IsWindowVisible(main) && IsWindow(main)) << "and hides the main window";
        HWND ok = ControlOf(about, About(), "cmdOK");
        EXPECT_TRUE(!IsWindowEnabled(ok)) << "\"Quitter\" starts disabled";
        if (c.way == Way::Close) {
            PostMessageW(about, WM_CLOSE, 0, 0);
            EXPECT_TRUE(z.WaitExit(2000) == 0) << "closing the exit window ends the program at once, exit code 0";
            return;
        }
        // Over the window the pointer is the busy one. Pointer handles are the
        // program's own under Wine, so they are compared with the program's
        // default pointer, the one over the main window before.
        RECT r;
        GetWindowRect(about, &r);
        MoveMouse((r.left + r.right) / 2 - 5, (r.top + r.bottom) / 2 - 5);
        MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        CURSORINFO cursor{};
        cursor.cbSize = sizeof cursor;
        EXPECT_TRUE(WaitFor([&] { return GetCursorInfo(&cursor) && cursor.hCursor && cursor.hCursor != defaultPointer; }, 1000)) << "the busy pointer while waiting";
        // Nothing ends it while the button is disabled. (Each try is made only
        // while it still is, so a slow machine cannot make this fail.)
        BringToFront(about);
        int tries = 0;
        auto whileDisabled = [&](auto action) {
            if (!IsWindowEnabled(ok)) {
                action();
                ++tries;
            }
        };
        whileDisabled([&] { ClickButton(ok); });
        whileDisabled([&] { PressKey(VK_RETURN); });
        whileDisabled([&] { PressKey(VK_ESCAPE); });
        Sleep(300);
        EXPECT_TRUE(z.Running()) << "click, Enter and Esc do nothing while it waits (" + std::to_string(tries) + " of 3 tried)";
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(ok) != 0; }, 8000)) << "\"Quitter\" becomes usable";
        const DWORD waited = GetTickCount() - shown;
        EXPECT_TRUE(waited >= 2000 && waited <= 6000) << "after about 2.5 s: " + std::to_string(waited) + " ms";
        EXPECT_TRUE(WaitFor([&] { return GetCursorInfo(&cursor) && cursor.hCursor == defaultPointer; }, 1000)) << "the default pointer again";
        EXPECT_TRUE(z.Running()) << "the program still runs";
        switch (c.way) {
        case Way::Click: ClickButton(ok); break;
        case Way::Enter: BringToFront(about); PressKey(VK_RETURN); break;
        case Way::Escape: BringToFront(about); PressKey(VK_ESCAPE); break;
        case Way::Close: PostMessageW(about, WM_CLOSE, 0, 0); break;
        }
        EXPECT_TRUE(z.WaitExit(5000) == 0) << "the program ends with exit code 0";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("exit window, ended by ") + c.name);
        row(c);
    }
}

// "&Lancer le jeu" starts the game and ends without the exit window.
TEST_F(Launch, StartsTheGameMinimisedAndEnds)
{
    Prepare();
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "main window shown";
    ClickButton(MainControl(main, "cmdLaunch"));
    bool exitWindowSeen = false;
    WaitFor(
        [&] {
            exitWindowSeen = exitWindowSeen || z.Form(Title(About())) != nullptr;
            return !z.Running();
        },
        8000);
    EXPECT_TRUE(z.WaitExit(1000) == 0) << "the program ends with exit code 0";
    EXPECT_TRUE(!exitWindowSeen) << "the exit window never came";
    const std::string note = ReadBytes(game.path + L"\\Game\\started.txt");
    EXPECT_TRUE(note.find("show 2\r\n") != std::string::npos && note.find("arguments none") != std::string::npos) << "the game started minimised, without arguments: " + note;
    HWND gameWindow = FindWindowW(L"ZandrelStandInGame", nullptr);
    EXPECT_TRUE(gameWindow != nullptr) << "the game's window is up";
    // The window manager brings the window forward in its own time.
    EXPECT_TRUE(gameWindow && WaitFor([&] { return GetForegroundWindow() == gameWindow; })) << "and in front";
    if (gameWindow)
        PostMessageW(gameWindow, WM_CLOSE, 0, 0);
}

// A game that opens no window: still running or ended with 0 when no window
// is found, it has started, and the program ends silently; ended at once
// with a failure status, it never started, and the launch's box says so.
TEST_F(Launch, GameThatOpensNoWindow)
{
    const struct Case {
        const char* name;
        const char* status; // what the stand-in ends with at once; null: it runs a while, then 0
        bool fails;
    } cases[] = {{"running a while", nullptr, false}, {"ending at once with 0", "0", false}, {"ending at once with 3", "3", true}};
    const std::wstring windowless = ProgramFolder() + L"\\..\\tests\\zandrel_test_game.exe";
    ASSERT_TRUE(Exists(windowless)) << "the windowless stand-in is built: " + U(windowless);
    auto row = [&](const Case& c) {
        Prepare();
        CopyFileW(windowless.c_str(), (game.path + L"\\Game\\toca2.exe").c_str(), FALSE);
        if (c.status)
            WriteBytes(game.path + L"\\Game\\exit-status.txt", c.status);
        Zandrel& z = Start();
        HWND main = z.WaitVisibleForm(Title(Main()));
        ASSERT_TRUE(main != nullptr) << "main window shown";
        ClickButton(MainControl(main, "cmdLaunch"));
        if (c.fails) {
            const auto boxes = TakeBoxes(z, 1);
            EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Répertoire mal choisi ou fichier absent", "Erreur", true)) << "the start failure is told: " + Describe(boxes);
            EXPECT_TRUE(z.Running() && IsWindowVisible(main) && IsWindowEnabled(main)) << "the main window stays, usable";
        } else {
            bool boxSeen = false, exitWindowSeen = false;
            WaitFor(
                [&] {
                    boxSeen = boxSeen || z.Box() != nullptr;
                    exitWindowSeen = exitWindowSeen || z.Form(Title(About())) != nullptr;
                    return !z.Running();
                },
                10000);
            EXPECT_TRUE(z.WaitExit(1000) == 0) << "the program ends with exit code 0";
            EXPECT_TRUE(!boxSeen && !exitWindowSeen) << "with no box and no exit window";
        }
        EXPECT_TRUE(WaitFor([&] { return Exists(game.path + L"\\Game\\started.txt"); }, 3000)) << "the game ran";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("a game that opens no window, ") + c.name
            + (c.fails ? ": the launch's box, and the program stays" : ": the program ends all the same, silently"));
        row(c);
    }
}


// The helper the elevated copy runs: Zandrel.exe, started as the prompt
// starts it, copies one file of a Data\BFAS folder over that folder's
// MainCar7.bfa and ends with the copy's error number; it refuses any other
// request with 52 and touches nothing then. Its clean-up takes only a
// killed copy's temporary, never a player's file.
TEST(ElevatedCopy, HelperMakesOneCopyAndTouchesNothingElse)
{
    GameFolder game = GameFolder::Make(L"helper", false, false);
    GameFolder other = GameFolder::Make(L"helper-other", false, false);
    const std::wstring bfas = game.path + L"\\Data\\BFAS";
    const std::wstring mainCar = bfas + L"\\MainCar7.bfa";
    const auto copy = [&](const std::wstring& source, const std::wstring& destination) {
        return kHelper + Quoted(source) + L" " + Quoted(destination);
    };

    // Copies, with their error numbers.
    WriteBytes(bfas + L"\\MainCar7.bfa.zandrel-0A1B2C3D.tmp", "reste d'une copie tuee");
    WriteBytes(bfas + L"\\zan1234.tmp", "au joueur");
    WriteBytes(bfas + L"\\ZANBEEF.TMP", "au joueur aussi");
    DWORD code = RunZandrel(copy(bfas + L"\\ete.bfa", mainCar), bfas);
    const auto afterCopy = Snapshot(bfas);
    EXPECT_TRUE(code == 0 && ReadBytes(mainCar) == "ete") << "a whole copy ends with 0: exit code " + std::to_string(code);
    EXPECT_TRUE(!afterCopy.count(L"MainCar7.bfa.zandrel-0A1B2C3D.tmp")) << "a killed copy's temporary is removed";
    EXPECT_TRUE(afterCopy.count(L"zan1234.tmp") && afterCopy.count(L"ZANBEEF.TMP")) << "the player's zan1234.tmp and ZANBEEF.TMP stay";
    EXPECT_TRUE(afterCopy.size() == 6) << "nothing else is left: " + std::to_string(afterCopy.size()) + " files";

    WriteBytes(mainCar, "original car");
    code = RunZandrel(copy(bfas + L"\\absent.bfa", mainCar), bfas);
    EXPECT_TRUE(code == 53 && ReadBytes(mainCar) == "original car") << "a missing archive: 53, exit code " + std::to_string(code);
    SetFileAttributesW(mainCar.c_str(), FILE_ATTRIBUTE_READONLY);
    code = RunZandrel(copy(bfas + L"\\ete.bfa", mainCar), bfas);
    EXPECT_TRUE(code == 75 && ReadBytes(mainCar) == "original car") << "a read-only MainCar7.bfa: 75, exit code " + std::to_string(code);
    SetFileAttributesW(mainCar.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A full disk: the run's script mounts a small one beside this program
    // (it needs root), with Data\BFAS holding MainCar7.bfa and a larger pack.
    const std::wstring full = ProgramFolder() + L"\\full-disk\\Data\\BFAS";
    if (Exists(full + L"\\Gros.bfa")) {
        const auto before = Snapshot(full);
        code = RunZandrel(copy(full + L"\\Gros.bfa", full + L"\\MainCar7.bfa"), full);
        EXPECT_TRUE(code == 61 && Snapshot(full) == before) << "a full disk: 61 and the folder as it was, exit code " + std::to_string(code);
    } else {
        std::printf("note: no small disk at %s (it needs root): the full-disk case is not run\n", U(full).c_str());
    }

    // Every other request: 52, and not a file changed anywhere.
    const std::wstring data = game.path + L"\\Data";
    MakeFolders(game.path + L"\\Autre\\BFAS");
    const struct {
        const char* name;
        std::wstring arguments;
    } refused[] = {
        {"another name in Data\\BFAS", copy(bfas + L"\\ete.bfa", bfas + L"\\ecurie1.bfa")},
        {"MainCar7.bfa in Data", copy(bfas + L"\\ete.bfa", data + L"\\MainCar7.bfa")},
        {"MainCar7.bfa in another BFAS", copy(game.path + L"\\Autre\\BFAS\\x.bfa", game.path + L"\\Autre\\BFAS\\MainCar7.bfa")},
        {"a source from another game's Data\\BFAS", copy(other.path + L"\\Data\\BFAS\\ete.bfa", mainCar)},
        {"a source outside the folder", copy(ProgramFolder() + L"\\zandrel_win32_checks.exe", mainCar)},
        {"relative paths", copy(L"ete.bfa", L"MainCar7.bfa")},
        {"a path through \"..\"", copy(bfas + L"\\ete.bfa", bfas + L"\\..\\BFAS\\MainCar7.bfa")},
        {"a stream of MainCar7.bfa", copy(bfas + L"\\ete.bfa", mainCar + L":flux")},
        {"a trailing dot", copy(bfas + L"\\ete.bfa", mainCar + L".")},
        {"the device form", copy(L"\\\\?\\" + bfas + L"\\ete.bfa", L"\\\\?\\" + mainCar)},
        {"a wildcard", copy(bfas + L"\\*.bfa", mainCar)},
        {"no destination", kHelper + Quoted(bfas + L"\\ete.bfa")},
        {"a third path", copy(bfas + L"\\ete.bfa", mainCar) + L" " + Quoted(mainCar)},
        {"unquoted paths", kHelper + bfas + L"\\ete.bfa " + mainCar},
        {"the option run on", L"--zandrel-elevated-copyX" + Quoted(bfas + L"\\ete.bfa") + L" " + Quoted(mainCar)},
    };
    for (const auto& c : refused) {
        const auto before = Snapshot(bfas);
        const auto otherBefore = Snapshot(game.path + L"\\Autre\\BFAS");
        code = RunZandrel(c.arguments, bfas);
        EXPECT_TRUE(code == 52 && Snapshot(bfas) == before && Snapshot(game.path + L"\\Autre\\BFAS") == otherBefore
                && !Exists(data + L"\\MainCar7.bfa")) << std::string("refused, nothing touched: ") + c.name + ", exit code " + std::to_string(code);
    }
}

// Wine maps a Windows path to its Unix file, and runs a Unix program named by
// its Windows path; its process handle does not wait for it, so the script
// writes a mark when it is done.
std::string UnixPathOf(const std::wstring& path)
{
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    const auto unixName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(path.c_str()) : nullptr;
    std::string unix = name ? name : "";
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

// Starts a shell script of Unix commands; with wait, returns once it is done.
bool RunShell(const std::wstring& folder, const std::string& name, const std::string& script, bool wait)
{
    const std::wstring file = folder + L"\\" + W(name) + L".sh";
    const std::wstring done = folder + L"\\" + W(name) + L".done";
    DeleteFileW(done.c_str());
    WriteBytes(file, script + "\ntouch '" + UnixPathOf(done) + "'\n");
    std::wstring commandLine = L"\"Z:\\bin\\sh\" " + W(UnixPathOf(file));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (UnixPathOf(file).empty()
        || !CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return !wait || WaitFor([&] { return Exists(done); }, 10000);
}

// The helper copies every archive the catalogue may name: one in a folder
// of Data\BFAS, and one that lies only in the player's VirtualStore mirror of
// that folder (read there by the helper, which may run as another account).
// Whatever leads elsewhere is refused with 52 and nothing is written: a
// mirror of another folder or outside a profile's AppData\Local, a link in
// the folder to a file outside it, a second name of a file outside it.
TEST(ElevatedCopy, HelperCopiesArchivesOfTheFolderAndItsVirtualStoreOnly)
{
    GameFolder game = GameFolder::Make(L"helper-sources", false, false);
    const std::wstring bfas = game.path + L"\\Data\\BFAS";
    const std::wstring mainCar = bfas + L"\\MainCar7.bfa";
    const std::wstring work = ProgramFolder() + L"\\work";
    const std::wstring profile = work + L"\\helper-profile\\AppData\\Local";
    const std::wstring mirror = profile + L"\\VirtualStore" + bfas.substr(2);
    const auto copy = [&](const std::wstring& source) { return kHelper + Quoted(source) + L" " + Quoted(mainCar); };

    MakeFolders(bfas + L"\\Ecuries\\Anciennes");
    WriteBytes(bfas + L"\\Ecuries\\Anciennes\\vieux.bfa", "vieilles voitures");
    MakeFolders(mirror + L"\\Ecuries");
    WriteBytes(mirror + L"\\Ecuries\\stocke.bfa", "du VirtualStore");
    const struct {
        const char* name;
        std::wstring source;
        const char* bytes;
    } copied[] = {
        {"an archive two folders down", bfas + L"\\Ecuries\\Anciennes\\vieux.bfa", "vieilles voitures"},
        {"an archive only in the VirtualStore mirror", mirror + L"\\Ecuries\\stocke.bfa", "du VirtualStore"},
    };
    for (const auto& c : copied) {
        const DWORD code = RunZandrel(copy(c.source), bfas);
        EXPECT_TRUE(code == 0 && ReadBytes(mainCar) == c.bytes) << std::string(c.name) + ": 0 and the whole file, exit code " + std::to_string(code);
    }

    // What leads elsewhere.
    const std::wstring outside = work + L"\\helper-outside";
    MakeFolders(outside);
    WriteBytes(outside + L"\\secret.bfa", "hors du jeu");
    const std::wstring notAProfile = work + L"\\helper-other\\VirtualStore" + bfas.substr(2);
    MakeFolders(notAProfile);
    WriteBytes(notAProfile + L"\\x.bfa", "hors profil");
    const std::wstring otherMirror = profile + L"\\VirtualStore" + game.path.substr(2) + L"\\Data\\Autre";
    MakeFolders(otherMirror);
    WriteBytes(otherMirror + L"\\x.bfa", "autre dossier");
    const bool linked = RunShell(work, "helper-links",
        "ln -s '" + UnixPathOf(outside + L"\\secret.bfa") + "' '" + UnixPathOf(bfas) + "/lien.bfa'", true);
    const bool hardLinked = CreateHardLinkW((bfas + L"\\second.bfa").c_str(), (outside + L"\\secret.bfa").c_str(), nullptr) != 0;
    WriteBytes(mainCar, "original car");
    const struct {
        const char* name;
        std::wstring source;
        bool made;
    } refused[] = {
        {"a VirtualStore mirror outside a profile's AppData\\Local", notAProfile + L"\\x.bfa", true},
        {"the mirror of another folder", otherMirror + L"\\x.bfa", true},
        {"a link in Data\\BFAS to a file outside", bfas + L"\\lien.bfa", linked},
        {"a second name in Data\\BFAS of a file outside", bfas + L"\\second.bfa", hardLinked},
    };
    for (const auto& c : refused) {
        if (!c.made) {
            std::printf("note: could not make %s here: the case is not run\n", c.name);
            continue;
        }
        const auto before = Snapshot(bfas);
        const DWORD code = RunZandrel(copy(c.source), bfas);
        EXPECT_TRUE(code == 52 && Snapshot(bfas) == before && ReadBytes(mainCar) == "original car")
            << std::string("refused, nothing touched: ") + c.name + ", exit code " + std::to_string(code);
    }
    EXPECT_EQ(ReadBytes(outside + L"\\secret.bfa"), "hors du jeu") << "the file outside is as it was";
    if (linked)
        RunShell(work, "helper-links", "rm -f '" + UnixPathOf(bfas) + "/lien.bfa'", true);
}

// While the helper runs, another program swaps the checked Data\BFAS for a
// link to a folder outside any game (and back), over and over: whatever
// moment the swap meets, the helper writes into the folder it checked or
// into nothing, never through the link.
TEST(ElevatedCopy, HelperWritesNothingThroughAFolderSwappedForALink)
{
    GameFolder game = GameFolder::Make(L"helper-race", false, false);
    const std::wstring data = game.path + L"\\Data";
    const std::wstring bfas = data + L"\\BFAS";
    const std::wstring work = ProgramFolder() + L"\\work";
    const std::wstring outside = work + L"\\race-outside";
    RemoveTree(outside);
    MakeFolders(outside);
    WriteBytes(outside + L"\\ete.bfa", "leurre");
    const std::wstring stop = work + L"\\race.stop";
    DeleteFileW(stop.c_str());
    const bool swapping = RunShell(work, "race",
        "cd '" + UnixPathOf(data) + "' || exit 1\n"
        "while [ ! -e '" + UnixPathOf(stop) + "' ]; do\n"
        "  mv BFAS BFAS.vrai && ln -s '" + UnixPathOf(outside) + "' BFAS\n"
        "  sleep 0.01\n"
        "  rm -f BFAS && mv BFAS.vrai BFAS\n"
        "  sleep 0.01\n"
        "done", false);
    ASSERT_TRUE(swapping) << "the swapping script runs";
    // The script stops at its next round however this test ends.
    struct Stop {
        const std::wstring& file;
        ~Stop()
        {
            HANDLE mark = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (mark != INVALID_HANDLE_VALUE)
                CloseHandle(mark);
        }
    };
    const std::wstring request = kHelper + Quoted(bfas + L"\\ete.bfa") + L" " + Quoted(bfas + L"\\MainCar7.bfa");
    int copied = 0, refused = 0;
    constexpr int kRounds = 150;
    {
        const Stop stopping{stop};
        for (int round = 0; round < kRounds; ++round)
            (RunZandrel(request, work) == 0 ? copied : refused)++;
    }
    ASSERT_TRUE(WaitFor([&] { return Exists(work + L"\\race.done"); }, 10000)) << "the swapping script ends";
    std::printf("note: %d of %d requests copied, %d met a swapped folder and were refused\n", copied, kRounds, refused);

    const auto left = Snapshot(outside);
    EXPECT_TRUE(left.size() == 1 && left.count(L"ete.bfa") && left.at(L"ete.bfa") == "leurre")
        << "nothing written through the link: " + std::to_string(left.size()) + " file(s) in the folder outside";
    // Under Wine a temporary marked for deletion is removed by its name when
    // it is closed, and that name may lead through the link at that moment:
    // such a temporary stays in the checked folder, and the next copy
    // removes it, as it does a killed copy's.
    const DWORD last = RunZandrel(request, work);
    const auto real = Snapshot(bfas);
    std::string names;
    for (const auto& [name, bytes] : real)
        names += " " + U(name);
    EXPECT_TRUE(last == 0 && real.size() == 4 && real.count(L"MainCar7.bfa") && real.at(L"MainCar7.bfa") == "ete")
        << "the next copy, with no swap, is whole and leaves nothing else, exit code " + std::to_string(last) + ":" + names;
    EXPECT_GT(refused, 0) << "some requests met the swap (else the race tells nothing)";
}

// A box raised while Zandrel is not the active program still holds the main
// window, which then takes no input until the box is dismissed. Under Wine
// an X program in front leaves Zandrel's window active, so this program
// takes the front itself with a window of its own.
TEST_F(Box, RaisedWhileAnotherProgramIsInFrontHoldsTheMainWindow)
{
    Prepare();
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "main window shown";
    SendMessageW(MainControl(main, "cboPack"), CB_SETCURSEL, 1, 0);
    HWND front = CreateWindowExW(0, L"STATIC", L"Un autre programme", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 600, 300,
        150, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const DWORD thread = GetWindowThreadProcessId(main, nullptr);
    auto activeOfZandrel = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(thread, &info);
        return info.hwndActive;
    };
    const bool inFront = WaitFor([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (GetForegroundWindow() != front)
            SetForegroundWindow(front);
        return GetForegroundWindow() == front && activeOfZandrel() == nullptr;
    }, 15000); // the window manager can take a while on a busy machine
    EXPECT_TRUE(inFront) << "another program in front, and no window of Zandrel active";

    // The click's notification alone: a click on the button itself would
    // give it the focus, and so make its window active again.
    HWND install = MainControl(main, "cmdInstall");
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(install), BN_CLICKED), reinterpret_cast<LPARAM>(install));
    HWND box = z.WaitBox();
    EXPECT_TRUE(box != nullptr) << "the confirmation box comes";
    if (!box) {
        DestroyWindow(front);
        return;
    }
    EXPECT_TRUE(ReadBox(box).owner == main) << "owned by the main window";
    EXPECT_TRUE(!IsWindowEnabled(main)) << "the main window is disabled while the box is up";

    // A click on "&Installer", as the player would give it, reaches nothing.
    RECT boxRect, button;
    GetWindowRect(box, &boxRect);
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(install, &button);
    WriteBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa", "original car");
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2, 1);
    Sleep(500);
    std::size_t boxes = 0;
    for (HWND window : z.TopLevelWindows())
        boxes += ClassOf(window) == L"#32770" && IsWindowVisible(window);
    EXPECT_TRUE(boxes == 1 && ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == "original car") << "the click installs nothing and brings no second box: " + std::to_string(boxes) + " box(es)";
    CloseBox(box);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(main) != 0; })) << "the main window takes input again once it is dismissed";
    EXPECT_TRUE(TakeBoxes(z, 0).empty()) << "and no install was waiting behind the box";
    DestroyWindow(front);
}

// Clicks a line of a list box, scrolled into view first.
void ClickLine(HWND list, int line, int times)
{
    Sleep(GetDoubleClickTime() + 100); // never taken with the click before
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(line), 0);
    const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    POINT p{Px(600), static_cast<LONG>((line - top) * height + height / 2)};
    ClientToScreen(list, &p);
    ClickAt(p.x, p.y, times);
}

int LineOf(const std::vector<std::wstring>& lines, const std::wstring& name)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

// A click highlights, a double click opens, a folder that has gone.
TEST_F(Lists, DirectoryList)
{
    Prepare();
    MakeFolders(game.path + L"\\Gone");
    MakeFolders(game.path + L"\\Data\\BFAS\\sub");
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "main window shown";
    BringToFront(main);
    HWND list = MainControl(main, "dlbRep");
    const auto start = ExpectedDirectoryLines(game.path, {L"Data", L"Game", L"Gone"});
    EXPECT_TRUE(ListItems(list) == start) << "subfolders sorted";

    ClickLine(list, LineOf(start, L"Data"), 1);
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == LineOf(start, L"Data"); }, 2000)) << "a click highlights \"Data\"";
    EXPECT_TRUE(ListItems(list) == start) << "without opening it";

    ClickLine(list, LineOf(start, L"Data"), 2);
    const auto opened = ExpectedDirectoryLines(game.path + L"\\Data", {L"BFAS"});
    EXPECT_TRUE(WaitFor([&] { return ListItems(list) == opened; }, 2000)) << "a double click opens \"Data\"";
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == LineOf(opened, L"Data"); }, 2000)) << "and highlights it";

    const int parent = LineOf(opened, game.path.substr(game.path.find_last_of(L'\\') + 1));
    ClickLine(list, parent, 2);
    const bool reopened = WaitFor([&] { return ListItems(list) == start; }, 2000);
    EXPECT_TRUE(reopened) << "a double click on the parent opens it again";
    if (!reopened) {
        for (const auto& l : ListItems(list))
            std::printf("  line %s\n", U(l).c_str());
        std::printf("  parent line %d, cursel %ld\n", parent, static_cast<long>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
    }

    // A folder that goes after it was listed: the error no handler traps
    // is shown, and the program goes on.
    RemoveTree(game.path + L"\\Gone");
    ClickLine(list, LineOf(start, L"Gone"), 2);
    const auto boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Périphérique non disponible", "Zandrel", true)) << "the error's text in a critical box: " + Describe(boxes);
    EXPECT_TRUE(z.Running() && IsWindowVisible(main) && ListItems(list) == start) << "the program goes on, the list as it was";
}

TEST_F(Lists, DriveThatCannotBeRead)
{
    Prepare();
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "main window shown";
    HWND drives = MainControl(main, "dlbDrive");
    const auto items = ComboItems(drives);
    const LRESULT before = SendMessageW(drives, CB_GETCURSEL, 0, 0);
    bool hasY = false;
    for (const std::wstring& item : items)
        hasY = hasY || item.rfind(L"y:", 0) == 0;
    ASSERT_TRUE(hasY) << "the run provides drive y:, which cannot be read";
    BringToFront(main);
    EXPECT_TRUE(FocusIn(main, drives)) << "the drive list has the focus";
    PressKey('Y');
    auto boxes = TakeBoxes(z, 1);
    EXPECT_TRUE(boxes.size() == 1 && SameBox(boxes[0], "Ce périphérique n'est pas disponible", "Erreur", false)) << "one box, no icon: " + Describe(boxes);
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(drives, CB_GETCURSEL, 0, 0) == before; }, 2000)) << "the drive list goes back";
    HWND directories = MainControl(main, "dlbRep");
    const auto expected = ExpectedDirectoryLines(game.path, {L"Data", L"Game"});
    EXPECT_TRUE(ListItems(directories) == expected && SendMessageW(directories, LB_GETCURSEL, 0, 0) == static_cast<LRESULT>(expected.size() - 3)) << "the directory list shows the working directory again, highlighted";
}


// The program ends through WM_QUIT at any time with its windows up, and
// ends clean: its exit code is the one WM_QUIT carries.
TEST_F(Lifetime, QuitsCleanWhateverIsOpen)
{
    enum class When { Building, PackListOpen, HelpUp };
    const struct Case {
        const char* name;
        When when;
        WPARAM code;
    } cases[] = {{"while the main window is built", When::Building, 5}, {"with the pack list open", When::PackListOpen, 6},
        {"with the help window up", When::HelpUp, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        Zandrel& z = Start();
        if (c.when == When::Building) {
            // Posted as soon as the program's thread has a message queue, which
            // its first window calls make: it waits there through the building.
            ASSERT_TRUE(WaitFor([&] { return PostThreadMessageW(z.ThreadId(), WM_QUIT, c.code, 0) != 0; }, 8000));
        } else {
            HWND main = z.WaitVisibleForm(Title(Main()));
            ASSERT_TRUE(main != nullptr) << "main window shown";
            if (c.when == When::PackListOpen) {
                HWND packs = MainControl(main, "cboPack");
                ASSERT_TRUE(BringToFront(main));
                PressKey(VK_TAB);
                PressKey(VK_TAB);
                PressKey(VK_F4);
                ASSERT_TRUE(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000)) << "F4 opens the list";
            } else {
                ClickButton(MainControl(main, "cmdAide"));
                ASSERT_TRUE(z.WaitVisibleForm(Title(Help())) != nullptr) << "help window shown";
            }
            PostThreadMessageW(z.ThreadId(), WM_QUIT, c.code, 0);
        }
        EXPECT_EQ(z.WaitExit(10000), c.code) << "the program ends with WM_QUIT's code";
    }
}

// Puts the program in one state for a screenshot (main, help, about,
// box-info, box-error, packs-open: the pack list open, its 70-character
// name whole), says READY, and holds it a few seconds.
int Pose(const std::wstring& pose)
{
    GameFolder game = GameFolder::Make(L"pose", pose != L"box-error");
    Zandrel z(game.path);
    if (pose == L"box-error") {
        if (!z.WaitBox(8000))
            return 1;
    } else {
        HWND main = z.WaitVisibleForm(Title(Main()));
        if (!main)
            return 1;
        if (pose == L"help") {
            ClickButton(MainControl(main, "cmdAide"));
            if (!z.WaitVisibleForm(Title(Help())))
                return 1;
        } else if (pose == L"about") {
            ClickButton(MainControl(main, "cmdQuit"));
            if (!z.WaitVisibleForm(Title(About())))
                return 1;
        } else if (pose == L"packs-open") {
            // The pack list open, the second entry chosen.
            HWND packs = MainControl(main, "cboPack");
            BringToFront(main);
            SendMessageW(packs, CB_SETCURSEL, 1, 0);
            PressKey(VK_TAB);
            PressKey(VK_TAB);
            PressKey(VK_F4);
            if (!WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000))
                return 1;
        } else if (pose == L"box-info") {
            SendMessageW(MainControl(main, "cboPack"), CB_SETCURSEL, 1, 0);
            ClickButton(MainControl(main, "cmdInstall"));
            if (!z.WaitBox())
                return 1;
        }
    }
    std::printf("READY\n");
    std::fflush(stdout);
    Sleep(4000);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SetProcessDPIAware();
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--dpi") == 0 && i + 1 < argc)
            g_dpi = _wtoi(argv[++i]);
        else if (std::wcscmp(argv[i], L"--pose") == 0 && i + 1 < argc)
            return Pose(argv[i + 1]);
    }
    std::printf("Zandrel.exe tested at %d dpi\n", g_dpi);
    const int result = RUN_ALL_TESTS();
    RemoveTree(ProgramFolder() + L"\\work");
    return result;
}

