// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Checks Zandrel.exe from outside, as a user and the layouts see it: it is
// started in prepared game folders and driven through window messages and
// synthesised keyboard input.
//
//     zandrel_win32_checks.exe [--dpi N] [--layout-only]
//
// --dpi: the screen DPI the run expects (the check fails when the system
// gives another); --layout-only: the three windows' layouts alone.
// ZANDREL_CHECK=word runs only the checks whose name holds the word.
// --pose STATE: holds the program in one state for a screenshot.
// The run must provide a drive y: that cannot be read (a drive letter whose
// folder has gone).
#include "Driver.h"

#include "ui/win32/ControlIds.h"
#include "ui/win32/Fonts.h"
#include "ui/Layout.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstring>

using namespace zandrel;
using namespace zandrel::wintest;

namespace {

int g_dpi = 96;

int Px(int twips) { return ui::TwipsToPixels(twips, g_dpi); }

std::wstring Title(const ui::FormLayout& layout) { return W(layout.caption); }

std::string Show(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld %ldx%ld)", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return text;
}

std::wstring ExpectedClass(ui::ControlKind kind)
{
    switch (kind) {
    case ui::ControlKind::Label: return L"Static";
    case ui::ControlKind::DriveList: return L"ComboBox";
    case ui::ControlKind::DirectoryList: return L"ListBox";
    case ui::ControlKind::ComboBox: return L"ComboBox";
    case ui::ControlKind::CommandButton: return L"Button";
    default: return L"";
    }
}

// A font as the layouts name it, at the run's DPI, chosen as the program
// chooses it.
HFONT MakeFont(const ui::FontSpec& spec)
{
    return win32::CreateLayoutFont(spec, g_dpi);
}

// The width of one line of text, and the height the text takes wrapped at
// a width.
SIZE Measure(const ui::FontSpec& spec, const std::wstring& text, int wrapWidth)
{
    HDC dc = GetDC(nullptr);
    HFONT font = MakeFont(spec);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    if (wrapWidth > 0) {
        RECT r{0, 0, wrapWidth, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        size = SIZE{r.right, r.bottom};
    } else {
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return size;
}

void CheckCentred(HWND form, const std::string& what)
{
    RECT r;
    GetWindowRect(form, &r);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTOPRIMARY), &info);
    const int dx = (r.left + r.right) / 2 - (info.rcMonitor.left + info.rcMonitor.right) / 2;
    const int dy = (r.top + r.bottom) / 2 - (info.rcMonitor.top + info.rcMonitor.bottom) / 2;
    Check(std::abs(dx) <= 2 && std::abs(dy) <= 2, what + " centred on the screen, window at " + Show(r));
}

// Title, client size, frame, icon, and every control's class, text, place,
// style and state against the layout; the stacking (tab) order too.
void CheckForm(HWND form, const ui::FormLayout& layout)
{
    const std::string name(layout.name);
    Check(TextOf(form) == Title(layout), name + " title: " + U(TextOf(form)));
    RECT client;
    GetClientRect(form, &client);
    Check(client.right == Px(layout.clientWidth) && client.bottom == Px(layout.clientHeight),
        name + " client size " + Show(client) + ", expected " + std::to_string(Px(layout.clientWidth)) + "x"
            + std::to_string(Px(layout.clientHeight)));
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU), name + " has a title bar with a close box");
    Check(!(style & WS_THICKFRAME) && !(style & WS_MAXIMIZEBOX), name + " cannot be resized");
    // (The window's icon cannot be read from another process under Wine:
    // WM_GETICON answers 0 there. The run's script reads it from X.)

    std::vector<std::pair<int, HWND>> expectedOrder;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const ui::ControlLayout& c = layout.controls[i];
        if (c.kind == ui::ControlKind::Timer)
            continue;
        const std::string what = name + "." + std::string(c.name);
        HWND control = GetDlgItem(form, win32::ControlId(i));
        if (!Check(control != nullptr, what + " exists"))
            continue;
        expectedOrder.emplace_back(c.tabIndex, control);
        Check(ClassOf(control) == ExpectedClass(c.kind), what + " class " + U(ClassOf(control)));
        const std::wstring text = W(c.text);
        if (c.kind == ui::ControlKind::Label || c.kind == ui::ControlKind::CommandButton)
            Check(TextOf(control) == text, what + " text \"" + U(TextOf(control)) + "\"");

        RECT expected{Px(c.left), Px(c.top), Px(c.left + c.width), Px(c.top + c.height)};
        const RECT actual = ClientRectOf(control);
        if (c.kind == ui::ControlKind::Label && c.autoSize) {
            // Sized to its one line in the font actually used.
            expected.right = expected.left + Measure(c.font, text, 0).cx;
        }
        Check(EqualRect(&expected, &actual) != 0, what + " at " + Show(actual) + ", expected " + Show(expected));
        if (c.kind == ui::ControlKind::Label && c.wordWrap) {
            const SIZE wrapped = Measure(c.font, text, expected.right - expected.left);
            Check(wrapped.cy <= expected.bottom - expected.top,
                what + " text fits its box: needs " + std::to_string(wrapped.cy) + " px");
        }
        if (c.kind == ui::ControlKind::Label && c.autoSize) {
            Check(Measure(c.font, text, 0).cy <= Px(c.height) + 1, what + " one line fits the box's height");
        }

        const LONG_PTR s = GetWindowLongPtrW(control, GWL_STYLE);
        Check(((s & WS_DISABLED) == 0) == c.enabled, what + (c.enabled ? " enabled" : " disabled"));
        Check(IsWindowVisible(control) != 0, what + " visible");
        switch (c.kind) {
        case ui::ControlKind::Label:
            Check(!(s & WS_TABSTOP) && (s & SS_NOPREFIX), what + " takes no focus and no access key");
            Check((s & SS_TYPEMASK) == (c.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP), what + (c.wordWrap ? " wraps" : " one line"));
            break;
        case ui::ControlKind::CommandButton:
            Check((s & WS_TABSTOP) != 0, what + " is a tab stop");
            Check((s & BS_TYPEMASK) == (c.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                what + (c.isDefault ? " is the default button" : " is a plain push button"));
            break;
        case ui::ControlKind::DriveList:
            Check((s & 3) == CBS_DROPDOWNLIST && !(s & CBS_SORT) && (s & WS_TABSTOP), what + " is a drop-down list");
            break;
        case ui::ControlKind::ComboBox:
            Check((s & 3) == CBS_DROPDOWN && !(s & CBS_SORT) && (s & WS_TABSTOP), what + " is an unsorted edit + list");
            Check(!(s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (s & CBS_HASSTRINGS), what + " holds its entries as strings");
            break;
        case ui::ControlKind::DirectoryList:
            Check((s & LBS_OWNERDRAWFIXED) && (s & LBS_NOTIFY) && !(s & LBS_SORT) && (s & WS_TABSTOP),
                what + " is an owner-drawn, unsorted list");
            break;
        default:
            break;
        }
    }

    // The window order, which the dialog manager tabs in and a screen
    // reader walks: the controls in tab-index order, except that a label
    // naming a control stands just before it, where a screen reader takes
    // the control's name from.
    std::vector<HWND> windowOrder;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        windowOrder.push_back(child);
    std::stable_sort(expectedOrder.begin(), expectedOrder.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<HWND> unnamed; // everything but the labels that name a control
    for (const auto& [tabIndex, control] : expectedOrder) {
        const ui::ControlLayout& c = layout.controls[static_cast<std::size_t>(GetDlgCtrlID(control) - win32::ControlId(0))];
        if (c.labelFor.empty())
            unnamed.push_back(control);
    }
    std::vector<HWND> seen;
    for (HWND child : windowOrder) {
        if (std::find(unnamed.begin(), unnamed.end(), child) != unnamed.end())
            seen.push_back(child);
    }
    Check(windowOrder.size() == expectedOrder.size() && seen == unnamed, name + " controls in tab-index order in the window order");
    for (const ui::ControlLayout& c : layout.controls) {
        if (c.labelFor.empty())
            continue;
        HWND label = ControlOf(form, layout, c.name), named = ControlOf(form, layout, c.labelFor);
        Check(label && named && GetWindow(named, GW_HWNDPREV) == label,
            name + "." + std::string(c.labelFor) + " comes just after its label " + std::string(c.name) + " in the window order");
    }
}

// The pack list's open list: as wide as the widest name in the list's font
// with the scroll bar beside it, or up to the work area's right edge where
// that is nearer; never narrower than the field.
void CheckOpenListWidth(HWND main, HWND packs, const std::wstring& widest)
{
    BringToFront(main);
    SendMessageW(packs, CB_SHOWDROPDOWN, TRUE, 0);
    HWND openList = nullptr;
    if (!Check(WaitFor([&] { return (openList = OpenListOf(packs)) != nullptr; }, 3000), "the pack list opens"))
        return;
    RECT field, list;
    GetWindowRect(packs, &field);
    GetWindowRect(openList, &list);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(packs, MONITOR_DEFAULTTONEAREST), &monitor);
    const int text = Measure(ui::kDialogFont, widest, 0).cx;
    const int needed = text + GetSystemMetrics(SM_CXVSCROLL) + 2;
    const int width = list.right - list.left;
    Check(width >= field.right - field.left, "the open list at least as wide as the field: " + Show(list) + " under " + Show(field));
    Check(list.right <= monitor.rcWork.right, "the open list inside the work area: " + Show(list));
    Check(width >= needed || list.right == monitor.rcWork.right,
        "the open list " + std::to_string(width) + " px wide, the widest name " + std::to_string(text) + " px: "
            + (width >= needed ? "whole" : "cut short of the work area's edge"));
    Check(width <= std::max<int>(needed + Px(150), field.right - field.left), "and not much wider than that name");
    SendMessageW(packs, CB_SHOWDROPDOWN, FALSE, 0);
    WaitFor([&] { return !IsWindowVisible(openList); }, 2000);
}

HWND Focus(HWND form)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    return info.hwndFocus;
}

// True when the focus is on control or inside it (a combo box's edit field).
bool FocusIn(HWND form, HWND control)
{
    HWND focus = Focus(form);
    return focus && (focus == control || IsChild(control, focus));
}

std::vector<std::wstring> Wide(const std::vector<std::string>& texts)
{
    std::vector<std::wstring> out;
    for (const std::string& t : texts)
        out.push_back(W(t));
    return out;
}

// The names the directory list must show for a folder opened: its drive's
// root, each folder down to it, then its subdirectories.
std::vector<std::wstring> ExpectedDirectoryLines(const std::wstring& folder, const std::vector<std::wstring>& children)
{
    std::vector<std::wstring> lines{folder.substr(0, 3)};
    std::size_t i = 3;
    while (i < folder.size()) {
        const std::size_t j = folder.find(L'\\', i);
        const std::size_t end = j == std::wstring::npos ? folder.size() : j;
        if (end > i)
            lines.push_back(folder.substr(i, end - i));
        i = end + 1;
    }
    lines.insert(lines.end(), children.begin(), children.end());
    return lines;
}

// Reads every box that comes, in order, pressing OK on each.
std::vector<BoxContent> TakeBoxes(Zandrel& z, std::size_t expected)
{
    std::vector<BoxContent> boxes;
    for (std::size_t i = 0; i < expected + 1; ++i) {
        HWND box = z.WaitBox(i < expected ? 5000 : 600);
        if (!box)
            break;
        boxes.push_back(ReadBox(box));
        CloseBox(box);
        WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000);
    }
    return boxes;
}

bool SameBox(const BoxContent& box, std::string_view text, std::string_view title, bool icon)
{
    return box.text == W(text) && box.title == W(title) && box.icon == icon;
}

std::string Describe(const std::vector<BoxContent>& boxes)
{
    std::string s = std::to_string(boxes.size()) + " box(es):";
    for (const BoxContent& b : boxes)
        s += " [" + U(b.title) + ": " + U(b.text) + (b.icon ? ", icon" : "") + "]";
    return s;
}

const ui::FormLayout& Main() { return ui::frmZandrelLayout(); }
const ui::FormLayout& Help() { return ui::frmHelpLayout(); }
const ui::FormLayout& About() { return ui::frmAboutLayout(); }

HWND MainControl(HWND main, std::string_view name) { return ControlOf(main, Main(), name); }

// ---- the checks

void WindowsAndLayouts()
{
    Begin("the three windows against their layouts");
    GameFolder game = GameFolder::Make(L"layout");
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()));
    if (!Check(main != nullptr, "main window shown"))
        return;
    Check(z.Box() == nullptr, "no message box at start with a good catalogue");
    Check(GetDeviceCaps(GetDC(nullptr), LOGPIXELSY) == g_dpi, "the screen runs at the expected DPI");
    CheckForm(main, Main());
    CheckCentred(main, "main window");
    Check((GetWindowLongPtrW(main, GWL_STYLE) & WS_MINIMIZEBOX) != 0, "main window can be minimised");
    Check(FocusIn(main, MainControl(main, "dlbDrive")), "the drive list has the focus at start");

    // Tooltips, from the layout.
    const auto tips = ToolTips(z.Id());
    std::size_t expectedTips = 0;
    for (const ui::ControlLayout& c : Main().controls) {
        if (c.toolTip.empty())
            continue;
        ++expectedTips;
        HWND control = MainControl(main, c.name);
        bool found = false;
        for (const auto& [tool, text] : tips)
            found = found || (tool == control && text == W(c.toolTip));
        Check(found, std::string(c.name) + " tooltip \"" + std::string(c.toolTip) + "\"");
    }
    Check(tips.size() == expectedTips, "tooltips: " + std::to_string(tips.size()) + ", expected " + std::to_string(expectedTips));

    // The lists as they start.
    HWND packs = MainControl(main, "cboPack");
    // Read with CB_GETLBTEXT from this process, as a screen reader reads it.
    const auto packItems = ComboItems(packs);
    std::string shown;
    for (const std::wstring& item : packItems)
        shown += " \"" + U(item) + "\"";
    Check(packItems == Wide(CataloguePackNames()), "another process reads every whole pack name, in file order:" + shown);
    Check(TextOf(packs).empty() && SendMessageW(packs, CB_GETCURSEL, 0, 0) == CB_ERR, "no pack chosen at start");
    CheckOpenListWidth(main, packs, W(CataloguePackNames().back()));
    // Read from the outside in the window order, as a screen reader reads it.
    std::vector<std::string> order;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        for (const ui::ControlLayout& c : Main().controls) {
            if (child == MainControl(main, c.name))
                order.emplace_back(c.name);
        }
    }
    const std::vector<std::string> expectedOrder{"lblDrive", "dlbDrive", "lblRep", "dlbRep", "lblPack", "cboPack",
        "cmdInstall", "cmdLaunch", "cmdAide", "cmdQuit"};
    std::string orderShown;
    for (const std::string& n : order)
        orderShown += " " + n;
    Check(order == expectedOrder, "the main window's order: each list after its label:" + orderShown);
    std::vector<std::string> tabs;
    HWND tab = GetNextDlgTabItem(main, nullptr, FALSE);
    for (std::size_t i = 0; tab && i < 7; ++i, tab = GetNextDlgTabItem(main, tab, FALSE)) {
        for (const ui::ControlLayout& c : Main().controls) {
            if (tab == MainControl(main, c.name))
                tabs.emplace_back(c.name);
        }
    }
    Check(tabs == std::vector<std::string>{"dlbDrive", "dlbRep", "cboPack", "cmdInstall", "cmdLaunch", "cmdAide", "cmdQuit"},
        "the tab order is unchanged");
    HWND drives = MainControl(main, "dlbDrive");
    const auto driveItems = ComboItems(drives);
    const LRESULT currentDrive = SendMessageW(drives, CB_GETCURSEL, 0, 0);
    wchar_t workingDrive[3] = {static_cast<wchar_t>(towlower(game.path[0])), L':', 0};
    Check(currentDrive >= 0 && static_cast<std::size_t>(currentDrive) < driveItems.size()
            && driveItems[static_cast<std::size_t>(currentDrive)].rfind(workingDrive, 0) == 0,
        "the drive list shows the working directory's drive");
    for (const std::wstring& item : driveItems) {
        const bool form = item.size() >= 2 && iswlower(item[0]) && item[1] == L':'
            && (item.size() == 2 || (item.size() > 5 && item.substr(2, 2) == L" [" && item.back() == L']'));
        Check(form, "drive text \"" + U(item) + "\" reads \"x:\" or \"x: [LABEL]\"");
    }
    HWND directories = MainControl(main, "dlbRep");
    const auto lines = ListItems(directories);
    const auto expectedLines = ExpectedDirectoryLines(game.path, {L"Data", L"Game"});
    Check(lines == expectedLines, "directory list: root, the folders down to the working directory, its subfolders ("
            + std::to_string(lines.size()) + " lines)");
    Check(SendMessageW(directories, LB_GETCURSEL, 0, 0) == static_cast<LRESULT>(expectedLines.size() - 3),
        "the working directory is highlighted");

    // The help window, created on first use.
    Check(z.Form(Title(Help())) == nullptr, "no help window before \"&Aide\"");
    ClickButton(MainControl(main, "cmdAide"));
    HWND help = z.WaitVisibleForm(Title(Help()));
    if (Check(help != nullptr, "help window shown")) {
        CheckForm(help, Help());
        CheckCentred(help, "help window");
        Check(FocusIn(help, ControlOf(help, Help(), "cmdOK")), "\"OK\" has the focus");
        ClickButton(ControlOf(help, Help(), "cmdOK"));
        Check(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); }), "\"OK\" hides it");
        // Shown again where it was left, not centred again.
        SetWindowPos(help, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT moved;
        WaitFor([&] { return GetWindowRect(help, &moved) && moved.left == 20 && moved.top == 30; }, 2000);
        Check(moved.left == 20 && moved.top == 30, "the help window moved, hidden, to " + Show(moved));
        ClickButton(MainControl(main, "cmdAide"));
        Check(WaitFor([&] { return IsWindowVisible(help) != 0; }), "a second \"&Aide\" shows it again");
        RECT again;
        GetWindowRect(help, &again);
        Check(EqualRect(&moved, &again) != 0, "where it was left: " + Show(again) + ", left at " + Show(moved));
        ClickButton(ControlOf(help, Help(), "cmdOK"));
        Check(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); }), "\"OK\" hides it again");
    }

    // Closing the main window: it goes, the exit window comes.
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND about = z.WaitVisibleForm(Title(About()));
    if (Check(about != nullptr, "closing the main window shows the exit window")) {
        Check(WaitFor([&] { return !IsWindow(main); }), "the main window is destroyed");
        CheckForm(about, About());
        CheckCentred(about, "exit window");
        PostMessageW(about, WM_CLOSE, 0, 0);
        Check(z.WaitExit(5000) == 0, "closing the exit window ends the program with exit code 0");
    }
}

void MissingCatalogue()
{
    Begin("start-up without Pack.dat");
    GameFolder game = GameFolder::Make(L"nocatalogue", false);
    Zandrel z(game.path);
    HWND box = z.WaitBox(8000);
    if (!Check(box != nullptr, "a message box at start"))
        return;
    const BoxContent content = ReadBox(box);
    Check(SameBox(content, "Fichier de données erroné ou absent", "Erreur", true), "the catalogue error: " + Describe({content}));
    HWND main = z.Form(Title(Main()));
    Check(main != nullptr && !IsWindowVisible(main), "the box comes before the main window is shown");
    CloseBox(box);
    main = z.WaitVisibleForm(Title(Main()));
    if (Check(main != nullptr, "then the main window"))
        Check(ComboItems(MainControl(main, "cboPack")).empty(), "with an empty pack list");
}

// "&Installer" with each kind of choice.
void Installation()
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
    for (const Case& c : cases) {
        Begin(std::string("\"&Installer\": ") + c.name);
        GameFolder game = GameFolder::Make(L"install");
        Zandrel z(game.path);
        HWND main = z.WaitVisibleForm(Title(Main()));
        if (!Check(main != nullptr, "main window shown"))
            continue;
        HWND packs = MainControl(main, "cboPack");
        if (c.downPresses) {
            // Chosen as a user does: into the pack list, then the arrow keys.
            Check(BringToFront(main), "main window in front");
            PressKey(VK_TAB);
            PressKey(VK_TAB);
            Check(FocusIn(main, packs), "two tabs lead to the pack list");
            for (int i = 0; i < c.downPresses; ++i)
                PressKey(VK_DOWN);
            const std::wstring chosen = W(CataloguePackNames()[static_cast<std::size_t>(c.downPresses - 1)]);
            Check(WaitFor([&] { return TextOf(packs) == chosen; }, 2000), "the arrow keys step to \"" + U(chosen) + "\"");
        }
        ClickButton(MainControl(main, "cmdInstall"));
        const auto boxes = TakeBoxes(z, c.boxes.size());
        bool same = boxes.size() == c.boxes.size();
        for (std::size_t i = 0; same && i < boxes.size(); ++i)
            same = SameBox(boxes[i], c.boxes[i].first, c.title, c.boxes[i].second) && boxes[i].owner == main;
        Check(same, "boxes owned by the main window: " + Describe(boxes));
        Check(ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == c.mainCar, "MainCar7.bfa holds \"" + c.mainCar + "\"");
        Check(z.Running() && IsWindowVisible(main), "the program goes on");
    }

    // A name longer than the field: the closed field shows its start.
    Begin("a long name chosen");
    GameFolder game = GameFolder::Make(L"long-name");
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()));
    if (!Check(main != nullptr, "main window shown"))
        return;
    HWND packs = MainControl(main, "cboPack");
    Check(BringToFront(main), "main window in front");
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    Check(FocusIn(main, packs), "two tabs lead to the pack list");
    for (std::size_t i = 0; i < CataloguePackNames().size(); ++i)
        PressKey(VK_DOWN);
    const std::wstring chosen = W(CataloguePackNames().back());
    Check(WaitFor([&] { return TextOf(packs) == chosen; }, 2000), "the arrow keys step to \"" + U(chosen) + "\"");
    // The combo box's edit field, its one child of that class.
    HWND field = FindWindowExW(packs, nullptr, L"Edit", nullptr);
    Check(field && WaitFor([&] { return SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0) == 0; }, 2000),
        "the closed field shows the name's start (first character shown: " +
            std::to_string(field ? SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0) : -1) + ")");
}

// 150,000 packs, past what 16-bit counts hold: every whole name can be read
// from another process, as a screen reader reads them, and the last one
// installs.
void LargeCatalogue()
{
    Begin("a catalogue of 150,000 packs: every name read from outside");
    constexpr int kPacks = 150000;
    GameFolder game = GameFolder::Make(L"large", false, false);
    std::string catalogue;
    char line[80];
    for (int i = 0; i < kPacks; ++i)
        catalogue.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "\"p%d.bfa\",\"Pack n\xB0 %d\"\r\n", i, i)));
    WriteBytes(game.path + L"\\Pack.dat", catalogue);
    WriteBytes(game.path + L"\\Data\\BFAS\\p" + std::to_wstring(kPacks - 1) + L".bfa", "the last pack");
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()), 30000);
    if (!Check(main != nullptr, "main window shown"))
        return;
    HWND packs = MainControl(main, "cboPack");
    Check(ClassOf(packs) == L"ComboBox", "the pack list is Windows' own combo box: " + U(ClassOf(packs)));
    const std::vector<std::wstring> items = ComboItems(packs);
    int wrong = 0;
    for (int i = 0; i < kPacks && i < static_cast<int>(items.size()); ++i)
        wrong += items[static_cast<std::size_t>(i)] != L"Pack n\u00B0 " + std::to_wstring(i);
    Check(items.size() == kPacks && wrong == 0, "CB_GETLBTEXT from this process reads " + std::to_string(items.size())
            + " names, " + std::to_string(wrong) + " of them not the catalogue's");
    Check(TextOf(packs).empty() && SendMessageW(packs, CB_GETCURSEL, 0, 0) == CB_ERR, "none chosen");
    const std::wstring last = L"Pack n\u00B0 " + std::to_wstring(kPacks - 1);
    SendMessageW(packs, CB_SETCURSEL, kPacks - 1, 0);
    Check(TextOf(packs) == last, "choosing the last entry shows \"" + U(last) + "\": \"" + U(TextOf(packs)) + "\"");
    ClickButton(MainControl(main, "cmdInstall"));
    const auto boxes = TakeBoxes(z, 1);
    Check(boxes.size() == 1 && SameBox(boxes[0], "Pack " + U(last) + " install\xC3\xA9", "Zandrel", false),
        "it installs: " + Describe(boxes));
    Check(ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == "the last pack", "MainCar7.bfa holds the last pack");
}

// A million packs, one of them far wider than the others, in Windows' own
// combo box: driven as a user drives it, with the keyboard and the mouse,
// its field shows the choice and Enter installs it.
void HugeCatalogue()
{
    Begin("a catalogue of 1,000,000 packs in Windows' own combo box");
    constexpr long kPacks = 1000000, kWide = 654321;
    GameFolder game = GameFolder::Make(L"huge", false, false);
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
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()), 60000);
    if (!Check(main != nullptr, "main window shown"))
        return;
    Check(z.Box() == nullptr, "no message box");
    HWND packs = MainControl(main, "cboPack");
    if (!Check(ClassOf(packs) == L"ComboBox", "the pack list is Windows' own combo box: " + U(ClassOf(packs))))
        return;
    Check(SendMessageW(packs, CB_GETCOUNT, 0, 0) == kPacks, "every entry");
    bool whole = true;
    for (long i : {0L, kWide, kPacks / 2, kPacks - 1}) {
        const LRESULT length = SendMessageW(packs, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        const LRESULT got = SendMessageW(packs, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
        whole = whole && text == name(i);
    }
    Check(whole, "another process reads whole names, the first, the last and the wide one among them");
    Check(TextOf(packs).empty() && SendMessageW(packs, CB_GETCURSEL, 0, 0) == CB_ERR, "none chosen");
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
    Check(FocusIn(main, packs), "two tabs lead to the pack list");
    PressKey(VK_DOWN);
    Check(shows(0), "closed, Down steps to the first entry: \"" + U(TextOf(packs)) + "\"");
    PressKey(VK_DOWN);
    Check(shows(1), "and to the second: \"" + U(TextOf(packs)) + "\"");
    PressKey(VK_F4);
    Check(WaitFor(open, 3000) && SendMessageW(list, LB_GETCURSEL, 0, 0) == 1, "F4 opens the list, the chosen entry highlighted");
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Check(WaitFor(closed, 3000) && shows(2),
        "Down in the open list, then Enter, chooses the third entry: \"" + U(TextOf(packs)) + "\"");
    Sleep(300);
    Check(z.Box() == nullptr, "Enter in the open list installs nothing");

    // The mouse: the button opens the list, a click on a line chooses it.
    RECT field;
    GetWindowRect(packs, &field);
    ClickAt(field.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1, (field.top + field.bottom) / 2, 1);
    if (Check(WaitFor(open, 3000), "a click on the button opens the list")) {
        const long top = static_cast<long>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        POINT p{Px(300), 2 * height + height / 2};
        ClientToScreen(list, &p);
        ClickAt(p.x, p.y, 1);
        Check(WaitFor(closed, 3000) && shows(top + 2),
            "a click on the third line shown chooses it: \"" + U(TextOf(packs)) + "\", expected \"" + U(name(top + 2)) + "\"");
    }

    // The last entry, chosen from outside, shown at the bottom of the open
    // list; Enter, closed, installs it.
    SendMessageW(packs, CB_SETCURSEL, kPacks - 1, 0);
    Check(shows(kPacks - 1), "the last entry chosen");
    MoveMouse(0, 0);
    BringToFront(main);
    PressKey(VK_F4);
    const bool opened = WaitFor(open, 3000);
    const bool atLast = opened && WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == kPacks - 1; }, 3000);
    const LRESULT top = opened ? SendMessageW(list, LB_GETTOPINDEX, 0, 0) : -1;
    Check(opened && atLast && top > kPacks - 100, std::string("the open list shows the last entry: ") + (opened ? "open" : "not open")
            + ", top line " + std::to_string(top) + (atLast ? ", the last entry highlighted" : ""));
    PressKey(VK_ESCAPE);
    Check(WaitFor(closed, 3000), "Esc closes it");
    WriteBytes(game.path + L"\\Data\\BFAS\\h" + std::to_wstring(kPacks - 1) + L".bfa", "the last pack");
    Check(FocusIn(main, packs), "the pack list still has the focus");
    PressKey(VK_RETURN);
    const auto boxes = TakeBoxes(z, 1);
    Check(boxes.size() == 1 && SameBox(boxes[0], "Pack " + U(name(kPacks - 1)) + " install\xC3\xA9", "Zandrel", false),
        "Enter installs the chosen pack: " + Describe(boxes));
    Check(ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == "the last pack", "MainCar7.bfa holds the last pack");
}

void Keyboard()
{
    Begin("keyboard: typing, arrows, Enter, access keys, tab order");
    GameFolder game = GameFolder::Make(L"keys", true, false);
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()));
    if (!Check(main != nullptr, "main window shown"))
        return;
    HWND packs = MainControl(main, "cboPack");
    Check(BringToFront(main), "main window in front");

    // Typing in the pack list changes nothing; the arrows still step.
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    Check(FocusIn(main, packs), "the pack list has the focus");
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
    Check(TextOf(packs).empty(),
        "letters, Backspace, Ctrl+V and Shift+Insert leave the pack text empty: \"" + U(TextOf(packs)) + "\"");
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
    Check(TextOf(packs).empty(), "nor does the context menu's paste: \"" + U(TextOf(packs)) + "\"");
    Check(FocusIn(main, packs), "the pack list keeps the focus");
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    const std::wstring second = W(CataloguePackNames()[1]);
    Check(WaitFor([&] { return TextOf(packs) == second; }, 2000), "two Down presses choose the second pack");
    // Open, the list highlights the chosen entry; the arrows move in it and
    // Enter chooses.
    PressKey(VK_F4);
    Check(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 2000), "F4 opens the list");
    Check(SendMessageW(packs, CB_GETCURSEL, 0, 0) == 1, "with the second pack highlighted");
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Check(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 2000), "Enter closes it");
    Check(TextOf(packs) == W(CataloguePackNames()[2]) && SendMessageW(packs, CB_GETCURSEL, 0, 0) == 2,
        "Down in the open list chose the third pack: \"" + U(TextOf(packs)) + "\"");
    PressKey(VK_UP);
    Check(WaitFor([&] { return TextOf(packs) == second; }, 2000), "Up, closed, steps back to the second pack");
    TypeText(L"x");
    PressKey(VK_BACK);
    Sleep(200);
    Check(TextOf(packs) == second, "typing over a chosen pack changes nothing");

    // Enter with the focus in the pack list presses "&Installer".
    PressKey(VK_RETURN);
    auto boxes = TakeBoxes(z, 1);
    Check(boxes.size() == 1 && SameBox(boxes[0], "Pack Voiture d'été installé", "Zandrel", false),
        "Enter in the pack list installs: " + Describe(boxes));

    // The access keys.
    Check(BringToFront(main), "main window in front again");
    PressKey('L', true);
    boxes = TakeBoxes(z, 1);
    Check(boxes.size() == 1 && SameBox(boxes[0], "Répertoire mal choisi ou fichier absent", "Erreur", true),
        "Alt+L launches, and a folder without the game says so: " + Describe(boxes));
    Check(BringToFront(main), "main window in front again");
    PressKey('I', true);
    boxes = TakeBoxes(z, 1);
    Check(boxes.size() == 1 && SameBox(boxes[0], "Pack Voiture d'été installé", "Zandrel", false), "Alt+I installs: " + Describe(boxes));

    Check(BringToFront(main), "main window in front again");
    PressKey('A', true);
    HWND help = z.WaitVisibleForm(Title(Help()));
    if (Check(help != nullptr, "Alt+A shows the help window")) {
        Check(WaitFor([&] { return !IsWindowEnabled(main); }), "and disables the main window");
        BringToFront(help);
        PressKey(VK_ESCAPE);
        Sleep(300);
        Check(IsWindowVisible(help) && !IsWindowEnabled(main), "Esc does nothing in the help window");
        PressKey(VK_RETURN);
        Check(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); }), "Enter is \"OK\": help hidden, main enabled");
        Check(BringToFront(main), "main window in front again");
        PressKey('A', true);
        Check(WaitFor([&] { return IsWindowVisible(help) && z.Form(Title(Help())) == help; }), "a second Alt+A shows the same window");
        PostMessageW(help, WM_SYSCOMMAND, SC_CLOSE, 0);
        Check(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); }), "closing the help window is \"OK\"");
    }

    // Focus comes back to where it was (Alt+A put it on "&Aide"); from
    // there Tab goes round the window in the layout's order; Enter presses
    // the button that has the focus.
    Check(BringToFront(main), "main window in front again");
    Check(WaitFor([&] { return FocusIn(main, MainControl(main, "cmdAide")); }, 2000), "the focus is back on \"&Aide\"");
    const char* round[] = {"cmdQuit", "dlbDrive", "dlbRep", "cboPack", "cmdInstall", "cmdLaunch", "cmdAide", "cmdQuit"};
    for (const char* control : round) {
        PressKey(VK_TAB);
        Check(WaitFor([&] { return FocusIn(main, MainControl(main, control)); }, 1000), std::string("Tab reaches ") + control);
    }
    PressKey(VK_RETURN);
    HWND about = z.WaitVisibleForm(Title(About()));
    Check(about != nullptr, "Enter on \"&Quitter\" presses it, not the default button");
    Check(z.Box() == nullptr, "and installs nothing");
    Check(!IsWindowVisible(main), "the main window is hidden");
}

// The exit window: its 2.5 s wait, then each way of ending.
void ExitWindow()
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
    for (const Case& c : cases) {
        Begin(std::string("exit window, ended by ") + c.name);
        GameFolder game = GameFolder::Make(L"quit");
        Zandrel z(game.path);
        HWND main = z.WaitVisibleForm(Title(Main()));
        if (!Check(main != nullptr, "main window shown"))
            continue;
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
        if (!Check(about != nullptr, "\"&Quitter\" shows the exit window"))
            continue;
        Check(!IsWindowVisible(main) && IsWindow(main), "and hides the main window");
        HWND ok = ControlOf(about, About(), "cmdOK");
        Check(!IsWindowEnabled(ok), "\"Quitter\" starts disabled");
        if (c.way == Way::Close) {
            PostMessageW(about, WM_CLOSE, 0, 0);
            Check(z.WaitExit(2000) == 0, "closing the exit window ends the program at once, exit code 0");
            continue;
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
        Check(WaitFor([&] { return GetCursorInfo(&cursor) && cursor.hCursor && cursor.hCursor != defaultPointer; }, 1000),
            "the busy pointer while waiting");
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
        Check(z.Running(), "click, Enter and Esc do nothing while it waits (" + std::to_string(tries) + " of 3 tried)");
        Check(WaitFor([&] { return IsWindowEnabled(ok) != 0; }, 8000), "\"Quitter\" becomes usable");
        const DWORD waited = GetTickCount() - shown;
        Check(waited >= 2000 && waited <= 6000, "after about 2.5 s: " + std::to_string(waited) + " ms");
        Check(WaitFor([&] { return GetCursorInfo(&cursor) && cursor.hCursor == defaultPointer; }, 1000), "the default pointer again");
        Check(z.Running(), "the program still runs");
        switch (c.way) {
        case Way::Click: ClickButton(ok); break;
        case Way::Enter: BringToFront(about); PressKey(VK_RETURN); break;
        case Way::Escape: BringToFront(about); PressKey(VK_ESCAPE); break;
        case Way::Close: PostMessageW(about, WM_CLOSE, 0, 0); break;
        }
        Check(z.WaitExit(5000) == 0, "the program ends with exit code 0");
    }
}

void Launch()
{
    Begin("\"&Lancer le jeu\" starts the game and ends without the exit window");
    GameFolder game = GameFolder::Make(L"launch");
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()));
    if (!Check(main != nullptr, "main window shown"))
        return;
    ClickButton(MainControl(main, "cmdLaunch"));
    bool exitWindowSeen = false;
    WaitFor(
        [&] {
            exitWindowSeen = exitWindowSeen || z.Form(Title(About())) != nullptr;
            return !z.Running();
        },
        8000);
    Check(z.WaitExit(1000) == 0, "the program ends with exit code 0");
    Check(!exitWindowSeen, "the exit window never came");
    const std::string note = ReadBytes(game.path + L"\\Game\\started.txt");
    Check(note.find("show 2\r\n") != std::string::npos && note.find("arguments none") != std::string::npos,
        "the game started minimised, without arguments: " + note);
    HWND gameWindow = FindWindowW(L"ZandrelStandInGame", nullptr);
    Check(gameWindow != nullptr, "the game's window is up");
    // The window manager brings the window forward in its own time.
    Check(gameWindow && WaitFor([&] { return GetForegroundWindow() == gameWindow; }), "and in front");
    if (gameWindow)
        PostMessageW(gameWindow, WM_CLOSE, 0, 0);
}

// A game that opens no window: still running or ended with 0 when no window
// is found, it has started, and the program ends silently; ended at once
// with a failure status, it never started, and the launch's box says so.
void LaunchWithoutWindow()
{
    const struct {
        const char* name;
        const char* status; // what the stand-in ends with at once; null: it runs a while, then 0
        bool fails;
    } cases[] = {{"running a while", nullptr, false}, {"ending at once with 0", "0", false}, {"ending at once with 3", "3", true}};
    const std::wstring windowless = ProgramFolder() + L"\\..\\tests\\zandrel_test_game.exe";
    int round = 0;
    for (const auto& c : cases) {
        Begin(std::string("a game that opens no window, ") + c.name + (c.fails ? ": the launch's box, and the program stays"
                                                                               : ": the program ends all the same, silently"));
        if (!Check(Exists(windowless), "the windowless stand-in is built: " + U(windowless)))
            return;
        GameFolder game = GameFolder::Make(L"windowless" + std::to_wstring(++round));
        CopyFileW(windowless.c_str(), (game.path + L"\\Game\\toca2.exe").c_str(), FALSE);
        if (c.status)
            WriteBytes(game.path + L"\\Game\\exit-status.txt", c.status);
        Zandrel z(game.path);
        HWND main = z.WaitVisibleForm(Title(Main()));
        if (!Check(main != nullptr, "main window shown"))
            return;
        ClickButton(MainControl(main, "cmdLaunch"));
        if (c.fails) {
            const auto boxes = TakeBoxes(z, 1);
            Check(boxes.size() == 1 && SameBox(boxes[0], "Répertoire mal choisi ou fichier absent", "Erreur", true),
                "the start failure is told: " + Describe(boxes));
            Check(z.Running() && IsWindowVisible(main) && IsWindowEnabled(main), "the main window stays, usable");
        } else {
            bool boxSeen = false, exitWindowSeen = false;
            WaitFor(
                [&] {
                    boxSeen = boxSeen || z.Box() != nullptr;
                    exitWindowSeen = exitWindowSeen || z.Form(Title(About())) != nullptr;
                    return !z.Running();
                },
                10000);
            Check(z.WaitExit(1000) == 0, "the program ends with exit code 0");
            Check(!boxSeen && !exitWindowSeen, "with no box and no exit window");
        }
        Check(WaitFor([&] { return Exists(game.path + L"\\Game\\started.txt"); }, 3000), "the game ran");
    }
}

// Clicks a line of a list box, scrolled into view first.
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

// The helper the elevated copy runs: Zandrel.exe, started as the prompt
// starts it, copies one file of a Data\BFAS folder over that folder's
// MainCar7.bfa and ends with the copy's error number; it refuses any other
// request with 52 and touches nothing then. Its clean-up takes only a
// killed copy's temporary, never a player's file.
void ElevatedCopyHelper()
{
    Begin("the elevated copy's helper: one copy, its error number, nothing else");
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
    Check(code == 0 && ReadBytes(mainCar) == "ete", "a whole copy ends with 0: exit code " + std::to_string(code));
    Check(!afterCopy.count(L"MainCar7.bfa.zandrel-0A1B2C3D.tmp"), "a killed copy's temporary is removed");
    Check(afterCopy.count(L"zan1234.tmp") && afterCopy.count(L"ZANBEEF.TMP"), "the player's zan1234.tmp and ZANBEEF.TMP stay");
    Check(afterCopy.size() == 6, "nothing else is left: " + std::to_string(afterCopy.size()) + " files");

    WriteBytes(mainCar, "original car");
    code = RunZandrel(copy(bfas + L"\\absent.bfa", mainCar), bfas);
    Check(code == 53 && ReadBytes(mainCar) == "original car", "a missing archive: 53, exit code " + std::to_string(code));
    SetFileAttributesW(mainCar.c_str(), FILE_ATTRIBUTE_READONLY);
    code = RunZandrel(copy(bfas + L"\\ete.bfa", mainCar), bfas);
    Check(code == 75 && ReadBytes(mainCar) == "original car", "a read-only MainCar7.bfa: 75, exit code " + std::to_string(code));
    SetFileAttributesW(mainCar.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A full disk: the run's script mounts a small one beside this program
    // (it needs root), with Data\BFAS holding MainCar7.bfa and a larger pack.
    const std::wstring full = ProgramFolder() + L"\\full-disk\\Data\\BFAS";
    if (Exists(full + L"\\Gros.bfa")) {
        const auto before = Snapshot(full);
        code = RunZandrel(copy(full + L"\\Gros.bfa", full + L"\\MainCar7.bfa"), full);
        Check(code == 61 && Snapshot(full) == before, "a full disk: 61 and the folder as it was, exit code " + std::to_string(code));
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
        Check(code == 52 && Snapshot(bfas) == before && Snapshot(game.path + L"\\Autre\\BFAS") == otherBefore
                && !Exists(data + L"\\MainCar7.bfa"),
            std::string("refused, nothing touched: ") + c.name + ", exit code " + std::to_string(code));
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
void ElevatedCopyHelperSources()
{
    Begin("the elevated copy's helper: archives in folders of Data\\BFAS and in the VirtualStore");
    GameFolder game = GameFolder::Make(L"helper-sources", false, false);
    const std::wstring bfas = game.path + L"\\Data\\BFAS";
    const std::wstring mainCar = bfas + L"\\MainCar7.bfa";
    const std::wstring work = ProgramFolder() + L"\\work";
    const auto copy = [&](const std::wstring& source) { return kHelper + Quoted(source) + L" " + Quoted(mainCar); };

    MakeFolders(bfas + L"\\Ecuries\\Anciennes");
    WriteBytes(bfas + L"\\Ecuries\\Anciennes\\vieux.bfa", "vieilles voitures");
    DWORD code = RunZandrel(copy(bfas + L"\\Ecuries\\Anciennes\\vieux.bfa"), bfas);
    Check(code == 0 && ReadBytes(mainCar) == "vieilles voitures",
        "an archive two folders down: 0 and the whole file, exit code " + std::to_string(code));

    const std::wstring profile = work + L"\\helper-profile\\AppData\\Local";
    const std::wstring mirror = profile + L"\\VirtualStore" + bfas.substr(2);
    MakeFolders(mirror + L"\\Ecuries");
    WriteBytes(mirror + L"\\Ecuries\\stocke.bfa", "du VirtualStore");
    code = RunZandrel(copy(mirror + L"\\Ecuries\\stocke.bfa"), bfas);
    Check(code == 0 && ReadBytes(mainCar) == "du VirtualStore",
        "an archive only in the VirtualStore mirror: 0 and the whole file, exit code " + std::to_string(code));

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
    struct Refused {
        const char* name;
        std::wstring source;
        bool made;
    };
    const Refused refused[] = {
        {"a VirtualStore mirror outside a profile's AppData\\Local", notAProfile + L"\\x.bfa", true},
        {"the mirror of another folder", otherMirror + L"\\x.bfa", true},
        {"a link in Data\\BFAS to a file outside", bfas + L"\\lien.bfa", linked},
        {"a second name in Data\\BFAS of a file outside", bfas + L"\\second.bfa", hardLinked},
    };
    for (const Refused& c : refused) {
        if (!c.made) {
            std::printf("note: could not make %s here: the case is not run\n", c.name);
            continue;
        }
        const auto before = Snapshot(bfas);
        code = RunZandrel(copy(c.source), bfas);
        Check(code == 52 && Snapshot(bfas) == before && ReadBytes(mainCar) == "original car",
            std::string("refused, nothing touched: ") + c.name + ", exit code " + std::to_string(code));
    }
    if (linked)
        RunShell(work, "helper-links", "rm -f '" + UnixPathOf(bfas) + "/lien.bfa'", true);
}

// While the helper runs, another program swaps the checked Data\BFAS for a
// link to a folder outside any game (and back), over and over: whatever
// moment the swap meets, the helper writes into the folder it checked or
// into nothing, never through the link.
void ElevatedCopyHelperRace()
{
    Begin("the elevated copy's helper: a folder swapped for a link meanwhile");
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
    const std::string d = UnixPathOf(data);
    const bool swapping = RunShell(work, "race",
        "cd '" + d + "' || exit 1\n"
        "while [ ! -e '" + UnixPathOf(stop) + "' ]; do\n"
        "  mv BFAS BFAS.vrai && ln -s '" + UnixPathOf(outside) + "' BFAS\n"
        "  sleep 0.01\n"
        "  rm -f BFAS && mv BFAS.vrai BFAS\n"
        "  sleep 0.01\n"
        "done", false);
    if (!Check(swapping, "the swapping script runs"))
        return;
    const std::wstring request = kHelper + Quoted(bfas + L"\\ete.bfa") + L" " + Quoted(bfas + L"\\MainCar7.bfa");
    int copied = 0, refused = 0;
    constexpr int kRounds = 150;
    for (int round = 0; round < kRounds; ++round)
        (RunZandrel(request, work) == 0 ? copied : refused)++;
    WriteBytes(stop, "");
    Check(WaitFor([&] { return Exists(work + L"\\race.done"); }, 10000), "the swapping script ends");
    std::printf("note: %d of %d requests copied, %d met a swapped folder and were refused\n", copied, kRounds, refused);

    const auto left = Snapshot(outside);
    Check(left.size() == 1 && left.count(L"ete.bfa") && left.at(L"ete.bfa") == "leurre",
        "nothing written through the link: " + std::to_string(left.size()) + " file(s) in the folder outside");
    // Under Wine a temporary marked for deletion is removed by its name when
    // it is closed, and that name may lead through the link at that moment:
    // such a temporary stays in the checked folder, and the next copy
    // removes it, as it does a killed copy's.
    const DWORD last = RunZandrel(request, work);
    const auto real = Snapshot(bfas);
    std::string names;
    for (const auto& [name, bytes] : real)
        names += " " + U(name);
    Check(last == 0 && real.size() == 4 && real.count(L"MainCar7.bfa") && real.at(L"MainCar7.bfa") == "ete",
        "the next copy, with no swap, is whole and leaves nothing else, exit code " + std::to_string(last) + ":" + names);
    Check(refused > 0, "some requests met the swap (else the race tells nothing)");
}

// The game under the prefix's Program Files, with an old copy of its
// MainCar7.bfa in the player's VirtualStore: Wine runs every program with a
// full token and virtualizes nothing, so the game reads the real file, and
// "&Installer" writes that one and leaves the VirtualStore's copy alone.
void InstallUnderProgramFiles()
{
    Begin("\"&Installer\" with the game under Program Files and an old VirtualStore copy");
    wchar_t value[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"ProgramFiles", value, MAX_PATH);
    if (!Check(n > 0 && n < MAX_PATH, "the prefix has a Program Files folder"))
        return;
    const std::wstring game = std::wstring(value, n) + L"\\TOCA 2 zandrel-checks";
    const std::wstring bfas = game + L"\\Data\\BFAS";
    RemoveTree(game);
    MakeFolders(bfas);
    WriteBytes(bfas + L"\\MainCar7.bfa", "original car");
    WriteBytes(bfas + L"\\ete.bfa", "ete");
    WriteBytes(game + L"\\Pack.dat", "\"ete.bfa\",\"Voiture d'\xE9t\xE9\"\r\n");
    const std::wstring local = ProgramFolder() + L"\\work\\vs-profile\\AppData\\Local";
    const std::wstring store = local + L"\\VirtualStore" + bfas.substr(2);
    MakeFolders(store);
    WriteBytes(store + L"\\MainCar7.bfa", "vieille copie");
    const DWORD savedLength = GetEnvironmentVariableW(L"LOCALAPPDATA", value, MAX_PATH);
    const std::wstring saved(value, savedLength < MAX_PATH ? savedLength : 0);
    SetEnvironmentVariableW(L"LOCALAPPDATA", local.c_str());
    {
        Zandrel z(game);
        HWND main = z.WaitVisibleForm(Title(Main()));
        if (Check(main != nullptr, "main window shown")) {
            HWND packs = MainControl(main, "cboPack");
            Check(BringToFront(main), "main window in front");
            PressKey(VK_TAB);
            PressKey(VK_TAB);
            PressKey(VK_DOWN);
            Check(WaitFor([&] { return TextOf(packs) == L"Voiture d'\u00e9t\u00e9"; }, 2000), "the pack is chosen");
            ClickButton(MainControl(main, "cmdInstall"));
            const auto boxes = TakeBoxes(z, 1);
            Check(boxes.size() == 1 && SameBox(boxes[0], "Pack Voiture d'été installé", "Zandrel", false),
                "the pack is installed: " + Describe(boxes));
            Check(ReadBytes(bfas + L"\\MainCar7.bfa") == "ete", "the real MainCar7.bfa holds the pack");
            Check(ReadBytes(store + L"\\MainCar7.bfa") == "vieille copie" && Snapshot(store).size() == 1,
                "the VirtualStore's copy is left as it was");
        }
    }
    SetEnvironmentVariableW(L"LOCALAPPDATA", saved.empty() ? nullptr : saved.c_str());
    RemoveTree(game);
}

// A box raised while Zandrel is not the active program still holds the main
// window, which then takes no input until the box is dismissed. Under Wine
// an X program in front leaves Zandrel's window active, so this program
// takes the front itself with a window of its own.
void BoxWhileInactive()
{
    Begin("a box raised while another program is in front holds the main window");
    GameFolder game = GameFolder::Make(L"inactive");
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()));
    if (!Check(main != nullptr, "main window shown"))
        return;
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
    });
    Check(inFront, "another program in front, and no window of Zandrel active");

    // The click's notification alone: a click on the button itself would
    // give it the focus, and so make its window active again.
    HWND install = MainControl(main, "cmdInstall");
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(install), BN_CLICKED), reinterpret_cast<LPARAM>(install));
    HWND box = z.WaitBox();
    if (!Check(box != nullptr, "the confirmation box comes")) {
        DestroyWindow(front);
        return;
    }
    Check(ReadBox(box).owner == main, "owned by the main window");
    Check(!IsWindowEnabled(main), "the main window is disabled while the box is up");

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
    Check(boxes == 1 && ReadBytes(game.path + L"\\Data\\BFAS\\MainCar7.bfa") == "original car",
        "the click installs nothing and brings no second box: " + std::to_string(boxes) + " box(es)");
    CloseBox(box);
    Check(WaitFor([&] { return IsWindowEnabled(main) != 0; }), "the main window takes input again once it is dismissed");
    Check(TakeBoxes(z, 0).empty(), "and no install was waiting behind the box");
    DestroyWindow(front);
}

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

void DirectoryList()
{
    Begin("directory list: a click highlights, a double click opens, a folder that has gone");
    GameFolder game = GameFolder::Make(L"dirs");
    MakeFolders(game.path + L"\\Gone");
    MakeFolders(game.path + L"\\Data\\BFAS\\sub");
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()));
    if (!Check(main != nullptr, "main window shown"))
        return;
    BringToFront(main);
    HWND list = MainControl(main, "dlbRep");
    const auto start = ExpectedDirectoryLines(game.path, {L"Data", L"Game", L"Gone"});
    Check(ListItems(list) == start, "subfolders sorted");

    ClickLine(list, LineOf(start, L"Data"), 1);
    Check(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == LineOf(start, L"Data"); }, 2000),
        "a click highlights \"Data\"");
    Check(ListItems(list) == start, "without opening it");

    ClickLine(list, LineOf(start, L"Data"), 2);
    const auto opened = ExpectedDirectoryLines(game.path + L"\\Data", {L"BFAS"});
    Check(WaitFor([&] { return ListItems(list) == opened; }, 2000), "a double click opens \"Data\"");
    Check(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == LineOf(opened, L"Data"); }, 2000), "and highlights it");

    const int parent = LineOf(opened, game.path.substr(game.path.find_last_of(L'\\') + 1));
    ClickLine(list, parent, 2);
    if (!Check(WaitFor([&] { return ListItems(list) == start; }, 2000), "a double click on the parent opens it again")) {
        for (const auto& l : ListItems(list))
            std::printf("  line %s\n", U(l).c_str());
        std::printf("  parent line %d, cursel %ld\n", parent, static_cast<long>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
    }

    // A folder that goes after it was listed: the error no handler traps
    // is shown, and the program goes on.
    RemoveTree(game.path + L"\\Gone");
    ClickLine(list, LineOf(start, L"Gone"), 2);
    const auto boxes = TakeBoxes(z, 1);
    Check(boxes.size() == 1 && SameBox(boxes[0], "Périphérique non disponible", "Zandrel", true),
        "the error's text in a critical box: " + Describe(boxes));
    Check(z.Running() && IsWindowVisible(main) && ListItems(list) == start, "the program goes on, the list as it was");
}

void UnavailableDrive()
{
    Begin("a drive that cannot be read");
    GameFolder game = GameFolder::Make(L"drive");
    Zandrel z(game.path);
    HWND main = z.WaitVisibleForm(Title(Main()));
    if (!Check(main != nullptr, "main window shown"))
        return;
    HWND drives = MainControl(main, "dlbDrive");
    const auto items = ComboItems(drives);
    const LRESULT before = SendMessageW(drives, CB_GETCURSEL, 0, 0);
    bool hasY = false;
    for (const std::wstring& item : items)
        hasY = hasY || item.rfind(L"y:", 0) == 0;
    if (!Check(hasY, "the run provides drive y:, which cannot be read"))
        return;
    BringToFront(main);
    Check(FocusIn(main, drives), "the drive list has the focus");
    PressKey('Y');
    auto boxes = TakeBoxes(z, 1);
    Check(boxes.size() == 1 && SameBox(boxes[0], "Ce périphérique n'est pas disponible", "Erreur", false),
        "one box, no icon: " + Describe(boxes));
    Check(WaitFor([&] { return SendMessageW(drives, CB_GETCURSEL, 0, 0) == before; }, 2000), "the drive list goes back");
    HWND directories = MainControl(main, "dlbRep");
    const auto expected = ExpectedDirectoryLines(game.path, {L"Data", L"Game"});
    Check(ListItems(directories) == expected && SendMessageW(directories, LB_GETCURSEL, 0, 0) == static_cast<LRESULT>(expected.size() - 3),
        "the directory list shows the working directory again, highlighted");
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
    bool layoutOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--dpi") == 0 && i + 1 < argc)
            g_dpi = _wtoi(argv[++i]);
        else if (std::wcscmp(argv[i], L"--layout-only") == 0)
            layoutOnly = true;
        else if (std::wcscmp(argv[i], L"--pose") == 0 && i + 1 < argc)
            return Pose(argv[i + 1]);
    }
    std::printf("Zandrel.exe checks at %d dpi\n", g_dpi);

    const char* only = getenv("ZANDREL_CHECK");
    auto run = [&](const char* name, void (*check)()) {
        if (!only || std::strstr(name, only))
            check();
    };
    run("layout", WindowsAndLayouts);
    if (!layoutOnly) {
        run("catalogue", MissingCatalogue);
        run("install", Installation);
        run("install-program-files", InstallUnderProgramFiles);
        run("keyboard", Keyboard);
        run("large", LargeCatalogue);
        run("huge", HugeCatalogue);
        run("exit", ExitWindow);
        run("drive", UnavailableDrive);
        run("directory", DirectoryList);
        run("launch", Launch);
        run("launch-windowless", LaunchWithoutWindow);
        run("helper", ElevatedCopyHelper);
        run("helper-sources", ElevatedCopyHelperSources);
        run("helper-race", ElevatedCopyHelperRace);
        run("inactive", BoxWhileInactive);
    }
    RemoveTree(ProgramFolder() + L"\\work");
    std::printf(Failures() ? "%d check(s) FAILED\n" : "all checks passed\n", Failures());
    return Failures() ? 1 : 0;
}
