// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// What must hold at each of the run's DPIs (96, 144, 192): the three
// windows against their layouts, the pack list's keys, the drive list's
// text and the wrapped labels read from the screen's pixels.
#include "Scenario.h"
#include "platform/windows/WideText.h"

using namespace zandrel;
using namespace zandrel::wintest;

namespace {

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

void CheckCentred(HWND form, const std::string& what)
{
    RECT r;
    GetWindowRect(form, &r);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTOPRIMARY), &info);
    const int dx = (r.left + r.right) / 2 - (info.rcMonitor.left + info.rcMonitor.right) / 2;
    const int dy = (r.top + r.bottom) / 2 - (info.rcMonitor.top + info.rcMonitor.bottom) / 2;
    EXPECT_TRUE(std::abs(dx) <= 2 && std::abs(dy) <= 2) << what + " centred on the screen, window at " + Show(r);
}

// Title, client size, frame, and every control's class, text, place (inside
// the window, over no other) and state against the layout; the tab order too.
void CheckForm(HWND form, const ui::FormLayout& layout)
{
    const std::string name(layout.name);
    EXPECT_TRUE(TextOf(form) == Title(layout)) << name + " title: " + U(TextOf(form));
    RECT client;
    GetClientRect(form, &client);
    EXPECT_TRUE(client.right == Px(layout.clientWidth) && client.bottom == Px(layout.clientHeight)) << name + " client size " + Show(client) + ", expected " + std::to_string(Px(layout.clientWidth)) + "x"
            + std::to_string(Px(layout.clientHeight));
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU)) << name + " has a title bar with a close box";
    EXPECT_TRUE(!(style & WS_THICKFRAME) && !(style & WS_MAXIMIZEBOX)) << name + " cannot be resized";
    // (The window's icon cannot be read from another process under Wine:
    // WM_GETICON answers 0 there. The run's script reads it from X.)

    std::vector<std::pair<int, HWND>> expectedOrder;
    std::vector<std::pair<RECT, std::string>> placed;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const ui::ControlLayout& c = layout.controls[i];
        if (c.kind == ui::ControlKind::Timer)
            continue;
        const std::string what = name + "." + std::string(c.name);
        HWND control = GetDlgItem(form, win32::ControlId(i));
        ASSERT_TRUE(control != nullptr) << what + " exists";
        expectedOrder.emplace_back(c.tabIndex, control);
        EXPECT_TRUE(ClassOf(control) == ExpectedClass(c.kind)) << what + " class " + U(ClassOf(control));
        const std::wstring text = W(c.text);
        if (c.kind == ui::ControlKind::Label || c.kind == ui::ControlKind::CommandButton) {
            EXPECT_TRUE(TextOf(control) == text) << what + " text \"" + U(TextOf(control)) + "\"";
        }

        RECT expected{Px(c.left), Px(c.top), Px(c.left + c.width), Px(c.top + c.height)};
        const RECT actual = ClientRectOf(control);
        if (c.kind == ui::ControlKind::Label && c.autoSize) {
            // Sized to its one line in the font actually used.
            expected.right = expected.left + Measure(c.font, text, 0).cx;
        }
        EXPECT_TRUE(EqualRect(&expected, &actual) != 0) << what + " at " + Show(actual) + ", expected " + Show(expected);
        if (c.kind == ui::ControlKind::Label && c.wordWrap) {
            const SIZE wrapped = Measure(c.font, text, expected.right - expected.left);
            EXPECT_TRUE(wrapped.cy <= expected.bottom - expected.top) << what + " text fits its box: needs " + std::to_string(wrapped.cy) + " px";
        }
        if (c.kind == ui::ControlKind::Label && c.autoSize) {
            EXPECT_TRUE(Measure(c.font, text, 0).cy <= Px(c.height) + 1) << what + " one line fits the box's height";
        }
        RECT inside{};
        EXPECT_TRUE(IntersectRect(&inside, &actual, &client) && EqualRect(&inside, &actual)) << what + " inside the window: " + Show(actual);
        // A wrapping label takes the room of its lines, which may leave
        // the corner of its box to a button.
        std::vector<RECT> taken{actual};
        if (c.kind == ui::ControlKind::Label && c.wordWrap) {
            const FontDc font(c.font);
            taken.clear();
            int top = actual.top;
            for (const std::wstring& line : WrappedLines(font, text, actual.right - actual.left)) {
                taken.push_back(RECT{actual.left, top, actual.left + font.Width(line), top + font.LineHeight()});
                top += font.LineHeight();
            }
        }
        for (const RECT& mine : taken) {
            for (const auto& [other, otherName] : placed) {
                RECT overlap{};
                EXPECT_FALSE(IntersectRect(&overlap, &mine, &other)) << what + " overlaps " + otherName + " at " + Show(overlap);
            }
        }
        for (const RECT& mine : taken)
            placed.emplace_back(mine, std::string(c.name));

        EXPECT_TRUE((IsWindowEnabled(control) != 0) == c.enabled) << what + (c.enabled ? " enabled" : " disabled");
        EXPECT_TRUE(IsWindowVisible(control) != 0) << what + " visible";
        // What a screen reader tells of a combo box: a list to choose in
        // (the drives) or a field over a list (the packs), in the catalogue's order.
        const LONG_PTR s = GetWindowLongPtrW(control, GWL_STYLE);
        if (c.kind == ui::ControlKind::DriveList) {
            EXPECT_TRUE((s & 3) == CBS_DROPDOWNLIST && !(s & CBS_SORT)) << what + " is a drop-down list";
        }
        if (c.kind == ui::ControlKind::ComboBox) {
            EXPECT_TRUE((s & 3) == CBS_DROPDOWN && !(s & CBS_SORT)) << what + " is an unsorted edit + list";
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
    EXPECT_TRUE(windowOrder.size() == expectedOrder.size() && seen == unnamed) << name + " controls in tab-index order in the window order";
    for (const ui::ControlLayout& c : layout.controls) {
        if (c.labelFor.empty())
            continue;
        HWND label = ControlOf(form, layout, c.name), named = ControlOf(form, layout, c.labelFor);
        EXPECT_TRUE(label && named && GetWindow(named, GW_HWNDPREV) == label) << name + "." + std::string(c.labelFor) + " comes just after its label " + std::string(c.name) + " in the window order";
    }
}

// The three windows against their layouts.
TEST_F(AtEveryDpi, WindowsMatchTheirLayouts)
{
    Prepare();
    Zandrel& z = Start();
    HWND main = z.WaitVisibleForm(Title(Main()));
    ASSERT_TRUE(main != nullptr) << "main window shown";
    EXPECT_TRUE(z.Box() == nullptr) << "no message box at start with a good catalogue";
    EXPECT_EQ(ScreenDpi(), g_dpi) << "the screen runs at the expected DPI";
    CheckForm(main, Main());
    CheckCentred(main, "main window");
    EXPECT_TRUE((GetWindowLongPtrW(main, GWL_STYLE) & WS_MINIMIZEBOX) != 0) << "main window can be minimised";
    EXPECT_TRUE(FocusIn(main, MainControl(main, "dlbDrive"))) << "the drive list has the focus at start";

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
        EXPECT_TRUE(found) << std::string(c.name) + " tooltip \"" + std::string(c.toolTip) + "\"";
    }
    EXPECT_TRUE(tips.size() == expectedTips) << "tooltips: " + std::to_string(tips.size()) + ", expected " + std::to_string(expectedTips);

    // The lists as they start.
    HWND packs = MainControl(main, "cboPack");
    // Read with CB_GETLBTEXT from this process, as a screen reader reads it.
    const auto packItems = ComboItems(packs);
    std::string shown;
    for (const std::wstring& item : packItems)
        shown += " \"" + U(item) + "\"";
    EXPECT_TRUE(packItems == Wide(CataloguePackNames())) << "another process reads every whole pack name, in file order:" + shown;
    EXPECT_TRUE(TextOf(packs).empty() && SendMessageW(packs, CB_GETCURSEL, 0, 0) == CB_ERR) << "no pack chosen at start";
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
    EXPECT_TRUE(order == expectedOrder) << "the main window's order: each list after its label:" + orderShown;
    std::vector<std::string> tabs;
    HWND tab = GetNextDlgTabItem(main, nullptr, FALSE);
    for (std::size_t i = 0; tab && i < 7; ++i, tab = GetNextDlgTabItem(main, tab, FALSE)) {
        for (const ui::ControlLayout& c : Main().controls) {
            if (tab == MainControl(main, c.name))
                tabs.emplace_back(c.name);
        }
    }
    EXPECT_TRUE((tabs == std::vector<std::string>{"dlbDrive", "dlbRep", "cboPack", "cmdInstall", "cmdLaunch", "cmdAide", "cmdQuit"})) << "the tab order is unchanged";
    HWND drives = MainControl(main, "dlbDrive");
    const auto driveItems = ComboItems(drives);
    const LRESULT currentDrive = SendMessageW(drives, CB_GETCURSEL, 0, 0);
    wchar_t workingDrive[3] = {static_cast<wchar_t>(towlower(game.path[0])), L':', 0};
    EXPECT_TRUE(currentDrive >= 0 && static_cast<std::size_t>(currentDrive) < driveItems.size()
            && driveItems[static_cast<std::size_t>(currentDrive)].rfind(workingDrive, 0) == 0) << "the drive list shows the working directory's drive";
    for (const std::wstring& item : driveItems) {
        const bool form = item.size() >= 2 && iswlower(item[0]) && item[1] == L':'
            && (item.size() == 2 || (item.size() > 5 && item.substr(2, 2) == L" [" && item.back() == L']'));
        EXPECT_TRUE(form) << "drive text \"" + U(item) + "\" reads \"x:\" or \"x: [LABEL]\"";
    }
    HWND directories = MainControl(main, "dlbRep");
    const auto lines = ListItems(directories);
    const auto expectedLines = ExpectedDirectoryLines(game.path, {L"Data", L"Game"});
    EXPECT_TRUE(lines == expectedLines) << "directory list: root, the folders down to the working directory, its subfolders ("
            + std::to_string(lines.size()) + " lines)";
    EXPECT_TRUE(SendMessageW(directories, LB_GETCURSEL, 0, 0) == static_cast<LRESULT>(expectedLines.size() - 3)) << "the working directory is highlighted";

    // The help window, created on first use.
    EXPECT_TRUE(z.Form(Title(Help())) == nullptr) << "no help window before \"&Aide\"";
    ClickButton(MainControl(main, "cmdAide"));
    HWND help = z.WaitVisibleForm(Title(Help()));
    EXPECT_TRUE(help != nullptr) << "help window shown";
    if (help) {
        CheckForm(help, Help());
        CheckCentred(help, "help window");
        EXPECT_TRUE(FocusIn(help, ControlOf(help, Help(), "cmdOK"))) << "\"OK\" has the focus";
        ClickButton(ControlOf(help, Help(), "cmdOK"));
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); })) << "\"OK\" hides it";
        // Shown again where it was left, not centred again.
        SetWindowPos(help, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT moved;
        WaitFor([&] { return GetWindowRect(help, &moved) && moved.left == 20 && moved.top == 30; }, 2000);
        EXPECT_TRUE(moved.left == 20 && moved.top == 30) << "the help window moved, hidden, to " + Show(moved);
        ClickButton(MainControl(main, "cmdAide"));
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(help) != 0; })) << "a second \"&Aide\" shows it again";
        RECT again;
        GetWindowRect(help, &again);
        EXPECT_TRUE(EqualRect(&moved, &again) != 0) << "where it was left: " + Show(again) + ", left at " + Show(moved);
        ClickButton(ControlOf(help, Help(), "cmdOK"));
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(help) && IsWindowEnabled(main); })) << "\"OK\" hides it again";
    }

    // Closing the main window: it goes, the exit window comes.
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND about = z.WaitVisibleForm(Title(About()));
    EXPECT_TRUE(about != nullptr) << "closing the main window shows the exit window";
    if (about) {
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(main); })) << "the main window is destroyed";
        CheckForm(about, About());
        CheckCentred(about, "exit window");
        PostMessageW(about, WM_CLOSE, 0, 0);
        EXPECT_TRUE(z.WaitExit(5000) == 0) << "closing the exit window ends the program with exit code 0";
    }
}

// With the pack list open by F4 and a name highlighted by the pointer,
// Enter chooses that name and Esc keeps the choice before, as Windows' own
// combo box does.
TEST_F(AtEveryDpi, KeysInTheOpenPackListTakeOrLeaveTheHighlightedName)
{
    const struct Case {
        const char* name;
        WORD key;
        std::size_t chosen; // the entry chosen after the key
    } cases[] = {{"Enter", VK_RETURN, 3}, {"Esc", VK_ESCAPE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND main = StartMain();
        ASSERT_TRUE(main != nullptr) << "main window shown";
        HWND packs = MainControl(main, "cboPack");
        MoveMouse(0, 0);
        ASSERT_TRUE(BringToFront(main));
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        ASSERT_TRUE(WaitFor([&] { return TextOf(packs) == W(CataloguePackNames()[1]); }, 2000)) << "the second pack chosen";
        PressKey(VK_F4);
        HWND list = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (list = OpenListOf(packs)) != nullptr; }, 3000)) << "F4 opens the list";
        const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
        const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        POINT p{Px(300), static_cast<LONG>((3 - top) * height + height / 2)};
        ClientToScreen(list, &p);
        MoveMouse(p.x - 3, p.y);
        MoveMouse(p.x, p.y);
        ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 3; }, 2000)) << "the pointer highlights the fourth name";
        PressKey(c.key);
        const std::wstring chosen = W(CataloguePackNames()[c.chosen]);
        EXPECT_TRUE(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 2000)) << "the list closes";
        // The field's text is the choice "&Installer" takes.
        EXPECT_TRUE(WaitFor([&] { return TextOf(packs) == chosen; }, 2000))
            << "the field shows \"" << U(chosen) << "\": \"" << U(TextOf(packs)) << "\"";
        Sleep(300);
        EXPECT_EQ(zandrel->Box(), nullptr) << "and nothing is installed";
    }
}

// The drive list's text stands in the middle of its field, as the font's
// line centred in the field's height puts it.
TEST_F(AtEveryDpi, DriveTextCentredInItsField)
{
    HWND main = StartMain();
    ASSERT_TRUE(main != nullptr) << "main window shown";
    HWND drives = MainControl(main, "dlbDrive");
    ASSERT_TRUE(BringToFront(main));
    PressKey(VK_TAB); // the field drawn without its highlight
    ASSERT_TRUE(WaitFor([&] { return FocusIn(main, MainControl(main, "dlbRep")); }, 2000));
    const std::wstring text = TextOf(drives);
    ASSERT_FALSE(text.empty()) << "a drive is shown";

    // The ink of the same text, drawn here at the top of a line of the font.
    const FontDc font(ui::kDialogFont);
    const int line = font.LineHeight();
    const Pixels alone = Drawn(font.Width(text) + 4, line, ui::kDialogFont, RGB(255, 255, 255), RGB(0, 0, 0), {text});
    const auto [inkTop, inkBottom] = InkRows(alone, 0, alone.width, 0, alone.height);
    ASSERT_GE(inkTop, 0);

    const Pixels field = CaptureWindow(drives);
    const int margin = std::max(3, Px(45)); // inside the field's border, left of its button
    const auto [top, bottom] = InkRows(field, margin, field.width - GetSystemMetrics(SM_CXVSCROLL) - margin, 2, field.height - 2);
    const int lineTop = (field.height - line) / 2;
    EXPECT_TRUE(top >= 0 && std::abs(top - (lineTop + inkTop)) <= 1 && std::abs(bottom - (lineTop + inkBottom)) <= 1)
        << "\"" << U(text) << "\" inked on rows " << top << " to " << bottom << " of a field " << field.height
        << " px high; centred, rows " << lineTop + inkTop << " to " << lineTop + inkBottom;
}

// A wrapping label's lines break at blanks only, never inside the folder
// path of the help text: on screen, each line as many words as fit.
TEST_F(AtEveryDpi, WrappedLabelsBreakAtBlanksOnly)
{
    HWND main = StartMain();
    ASSERT_TRUE(main != nullptr) << "main window shown";
    struct Window {
        const ui::FormLayout& layout;
        const char* button; // on the main window, which brings it
    } windows[] = {{Help(), "cmdAide"}, {About(), "cmdQuit"}};
    for (const Window& w : windows) {
        ClickButton(MainControl(main, w.button));
        HWND form = zandrel->WaitVisibleForm(Title(w.layout));
        ASSERT_TRUE(form != nullptr) << std::string(w.layout.name) << " shown";
        BringToFront(form);
        for (const ui::ControlLayout& c : w.layout.controls) {
            if (c.kind != ui::ControlKind::Label || !c.wordWrap)
                continue;
            SCOPED_TRACE(std::string(w.layout.name) + "." + std::string(c.name));
            HWND label = ControlOf(form, w.layout, c.name);
            const Pixels shown = CaptureWindow(label);
            // The parts that a control over the label hides are left out.
            RECT labelRect;
            GetWindowRect(label, &labelRect);
            std::vector<RECT> hidden;
            for (HWND other = GetWindow(form, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
                RECT r, overlap;
                GetWindowRect(other, &r);
                if (other != label && IsWindowVisible(other) && IntersectRect(&overlap, &r, &labelRect)) {
                    OffsetRect(&overlap, -labelRect.left, -labelRect.top);
                    hidden.push_back(overlap);
                }
            }
            auto visible = [&](int x, int y) {
                return std::none_of(hidden.begin(), hidden.end(), [&](const RECT& r) { return PtInRect(&r, POINT{x, y}); });
            };

            // The lines drawn here, in the label's font and colours.
            const FontDc font(c.font);
            const auto lines = WrappedLines(font, W(c.text), shown.width);
            const COLORREF colour = c.foreColour ? RGB(c.foreColour->red, c.foreColour->green, c.foreColour->blue) : GetSysColor(COLOR_BTNTEXT);
            const Pixels expected = Drawn(shown.width, shown.height, c.font, GetSysColor(COLOR_BTNFACE), colour, lines);

            int firstWrongRow = -1;
            for (int y = 0; y < shown.height && firstWrongRow < 0; ++y) {
                for (int x = 0; x < shown.width; ++x) {
                    if (visible(x, y) && shown.At(x, y) != expected.At(x, y)) {
                        firstWrongRow = y;
                        break;
                    }
                }
            }
            std::string described;
            for (const std::wstring& l : lines)
                described += "\n  " + U(l);
            EXPECT_EQ(firstWrongRow, -1) << "the label differs from these lines from its pixel row " << firstWrongRow
                                         << " (line " << (firstWrongRow < 0 ? -1 : firstWrongRow / font.LineHeight()) << "):" << described;
        }
    }
}
} // namespace
