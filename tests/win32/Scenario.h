// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// What the tests of Zandrel.exe share: the fixture that starts it in a game
// folder of each test's own, reading its windows (their pixels too) and
// the boxes it raises.
#include "Driver.h"

#include "ui/win32/ControlIds.h"
#include "ui/win32/Fonts.h"
#include "ui/Layout.h"
#include "platform/windows/WideText.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zandrel::wintest {
inline int g_dpi = 96; // the run's, from --dpi

inline int Px(int twips) { return ui::TwipsToPixels(twips, g_dpi); }

inline std::wstring Title(const ui::FormLayout& layout) { return W(layout.caption); }

inline std::string Show(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld %ldx%ld)", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return text;
}
// A font as the layouts name it, at the run's DPI, chosen as the program
// chooses it.
inline HFONT MakeFont(const ui::FontSpec& spec)
{
    return win32::CreateLayoutFont(spec, g_dpi);
}

// The screen's DPI, as the system gives it to this program.
inline int ScreenDpi()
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
inline std::vector<std::wstring> WrappedLines(const FontDc& dc, const std::wstring& text, int width)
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
inline SIZE Measure(const ui::FontSpec& spec, const std::wstring& text, int wrapWidth)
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

inline Pixels Capture(HDC source, int x, int y, int width, int height)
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
inline Pixels CaptureWindow(HWND window)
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
inline Pixels Drawn(int width, int height, const ui::FontSpec& spec, COLORREF background, COLORREF colour,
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

inline bool Dark(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 128;
}

// The first and last rows holding a dark pixel between columns left and
// right; {-1, -1} for none.
inline std::pair<int, int> InkRows(const Pixels& pixels, int left, int right, int top, int bottom)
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

// The pack list's open list: as wide as the widest name in the list's font
// with the scroll bar beside it, or up to the work area's right edge where
// that is nearer; never narrower than the field.
inline void CheckOpenListWidth(HWND main, HWND packs, const std::wstring& widest)
{
    // The pointer away from where the list opens: a line under it would be
    // highlighted, and the keys after the list closes would step from there.
    MoveMouse(0, 0);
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

inline HWND Focus(HWND form)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    return info.hwndFocus;
}

// True when the focus is on control or inside it (a combo box's edit field).
inline bool FocusIn(HWND form, HWND control)
{
    HWND focus = Focus(form);
    return focus && (focus == control || IsChild(control, focus));
}

inline std::vector<std::wstring> Wide(const std::vector<std::string>& texts)
{
    std::vector<std::wstring> out;
    for (const std::string& t : texts)
        out.push_back(W(t));
    return out;
}

// The names the directory list must show for a folder opened: its drive's
// root, each folder down to it, then its subdirectories.
inline std::vector<std::wstring> ExpectedDirectoryLines(const std::wstring& folder, const std::vector<std::wstring>& children)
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
inline std::vector<BoxContent> TakeBoxes(Zandrel& z, std::size_t expected)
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

inline bool SameBox(const BoxContent& box, std::string_view text, std::string_view title, bool icon)
{
    return box.text == W(text) && box.title == W(title) && box.icon == icon;
}

inline std::string Describe(const std::vector<BoxContent>& boxes)
{
    std::string s = std::to_string(boxes.size()) + " box(es):";
    for (const BoxContent& b : boxes)
        s += " [" + U(b.title) + ": " + U(b.text) + (b.icon ? ", icon" : "") + "]";
    return s;
}

inline const ui::FormLayout& Main() { return ui::frmZandrelLayout(); }
inline const ui::FormLayout& Help() { return ui::frmHelpLayout(); }
inline const ui::FormLayout& About() { return ui::frmAboutLayout(); }

inline HWND MainControl(HWND main, std::string_view name) { return ControlOf(main, Main(), name); }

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

    // The program ended first, then its folder removed: a million-pack
    // catalogue is tens of megabytes.
    void TearDown() override
    {
        zandrel.reset();
        if (!game.path.empty())
            RemoveTree(game.path);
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

} // namespace zandrel::wintest
