// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Zandrel.exe tested from outside, as a user and the layouts see it: started
// in prepared game folders, driven through window messages and synthesised
// input, its windows read back, pixels included.
//
//     zandrel_win32_checks.exe [--dpi N] [GoogleTest's flags]
//     zandrel_win32_checks.exe --pose STATE
//
// --dpi: the screen DPI the run expects; the AtEveryDpi tests are the ones
// worth running again at other DPIs. --pose holds the program in one state
// for a screenshot. The run must provide a drive y: that cannot be read.
#include "Driver.h"

#include "ui/win32/ControlIds.h"
#include "ui/win32/Fonts.h"
#include "ui/Layout.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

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

// The screen's DPI, as the system gives it to this program.
int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A memory device context with a layout's font selected, released with it.
class FontDc {
public:
    explicit FontDc(const ui::FontSpec& spec)
        : dc_(CreateCompatibleDC(nullptr))
        , font_(MakeFont(spec))
        , old_(SelectObject(dc_, font_))
    {
    }
    ~FontDc()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC Get() const { return dc_; }
    int Width(const std::wstring& text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    int LineHeight() const
    {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        return metrics.tmHeight;
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// A wrapped text's lines as a reader expects them: as many words on each as
// fit the width, broken at blanks and nowhere else.
std::vector<std::wstring> WrappedLines(const FontDc& dc, const std::wstring& text, int width)
{
    std::vector<std::wstring> words;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t blank = text.find(L' ', start);
        if (blank == std::wstring::npos)
            blank = text.size();
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    std::vector<std::wstring> lines;
    for (const std::wstring& word : words) {
        if (!lines.empty() && dc.Width(lines.back() + L" " + word) <= width)
            lines.back() += L" " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

// The width of one line of text, and the height the text takes wrapped at
// a width.
SIZE Measure(const ui::FontSpec& spec, const std::wstring& text, int wrapWidth)
{
    const FontDc dc(spec);
    if (wrapWidth > 0)
        return SIZE{wrapWidth, static_cast<LONG>(WrappedLines(dc, text, wrapWidth).size()) * dc.LineHeight()};
    return SIZE{dc.Width(text), dc.LineHeight()};
}

// The screen's pixels in a rectangle, as 0xRRGGBB, row after row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

Pixels Capture(HDC source, int x, int y, int width, int height)
{
    Pixels pixels{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    const auto* data = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.rgb.size(); ++i)
        pixels.rgb[i] = data[i] & 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// What the screen shows of a window, once it has painted.
Pixels CaptureWindow(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    RECT r;
    GetWindowRect(window, &r);
    HDC screen = GetDC(nullptr);
    Pixels pixels = Capture(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Lines of text drawn here, one under the other from the top, as the
// program should draw them.
Pixels Drawn(int width, int height, const ui::FontSpec& spec, COLORREF background, COLORREF colour,
    const std::vector<std::wstring>& lines)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HFONT font = MakeFont(spec);
    HGDIOBJ oldFont = SelectObject(memory, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(memory, &metrics);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, colour);
    for (std::size_t i = 0; i < lines.size(); ++i)
        TextOutW(memory, 0, static_cast<int>(i) * metrics.tmHeight, lines[i].c_str(), static_cast<int>(lines[i].size()));
    Pixels pixels = Capture(memory, 0, 0, width, height);
    SelectObject(memory, oldFont);
    DeleteObject(font);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

bool Dark(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 128;
}

// The first and last rows holding a dark pixel between columns left and
// right; {-1, -1} for none.
std::pair<int, int> InkRows(const Pixels& pixels, int left, int right, int top, int bottom)
{
    std::pair<int, int> rows{-1, -1};
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (Dark(pixels.At(x, y))) {
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                break;
            }
        }
    }
    return rows;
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

// Title, client size, frame, icon, and every control's class, text, place,
// style and state against the layout; the stacking (tab) order too.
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

// The pack list's open list: as wide as the widest name in the list's font
// with the scroll bar beside it, or up to the work area's right edge where
// that is nearer; never narrower than the field.
void CheckOpenListWidth(HWND main, HWND packs, const std::wstring& widest)
{
    BringToFront(main);
    SendMessageW(packs, CB_SHOWDROPDOWN, TRUE, 0);
    HWND openList = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (openList = OpenListOf(packs)) != nullptr; }, 3000)) << "the pack list opens";
    RECT field, list;
    GetWindowRect(packs, &field);
    GetWindowRect(openList, &list);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(packs, MONITOR_DEFAULTTONEAREST), &monitor);
    const int text = Measure(ui::kDialogFont, widest, 0).cx;
    const int needed = text + GetSystemMetrics(SM_CXVSCROLL) + 2;
    const int width = list.right - list.left;
    EXPECT_TRUE(width >= field.right - field.left) << "the open list at least as wide as the field: " + Show(list) + " under " + Show(field);
    EXPECT_TRUE(list.right <= monitor.rcWork.right) << "the open list inside the work area: " + Show(list);
    EXPECT_TRUE(width >= needed || list.right == monitor.rcWork.right) << "the open list " + std::to_string(width) + " px wide, the widest name " + std::to_string(text) + " px: "
            + (width >= needed ? "whole" : "cut short of the work area's edge");
    EXPECT_TRUE(width <= std::max<int>(needed + Px(150), field.right - field.left)) << "and not much wider than that name";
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

// Each test's own game folder, named after it, and Zandrel.exe started in
// it; the program is ended, if it still runs, when the test ends.
class ZandrelExe : public testing::Test {
protected:
    void Prepare(bool withCatalogue = true, bool withGame = true)
    {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test.test_suite_name()) + "-" + test.name();
        std::replace(name.begin(), name.end(), '/', '-');
        zandrel.reset();
        game = GameFolder::Make(W(name), withCatalogue, withGame);
    }
    Zandrel& Start()
    {
        zandrel = std::make_unique<Zandrel>(game.path);
        return *zandrel;
    }
    // A fresh folder, the program started, and its main window once shown.
    HWND StartMain(bool withCatalogue = true, bool withGame = true)
    {
        Prepare(withCatalogue, withGame);
        return Start().WaitVisibleForm(Title(Main()));
    }

    GameFolder game;
    std::unique_ptr<Zandrel> zandrel;
};

// What must hold at each of the run's DPIs (96, 144, 192).
class AtEveryDpi : public ZandrelExe {};
class StartUp : public ZandrelExe {};
class Install : public ZandrelExe {};
class Catalogue : public ZandrelExe {};
class Keys : public ZandrelExe {};
class ExitWindow : public ZandrelExe {};
class Launch : public ZandrelExe {};
class Box : public ZandrelExe {};
class Lists : public ZandrelExe {};
class Lifetime : public ZandrelExe {};

// ---- the tests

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
    });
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
