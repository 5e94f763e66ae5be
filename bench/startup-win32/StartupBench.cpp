// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// How long Zandrel.exe takes to show its main window with a huge catalogue,
// against the small one the checks use and one of 1,000 records, which kind
// of pack list each got (Windows' own combo box, or the drop-down past its
// limit, told by the control's window class), and how quickly the pack list
// then answers: opening the drop-down, choosing an entry, reading it back.
//
//     zandrel_win32_startup_bench.exe [records] [runs]
//     zandrel_win32_startup_bench.exe --fill
//
// --fill measures instead how long Windows' own combo box takes to take
// 25,000 to 300,000 names (CB_INITSTORAGE, then CB_ADDSTRING for each), the
// measure the pack list's limit comes from.
//
// records: the huge catalogue's size (1000000); runs: starts of each (3),
// taken in turn. Each start is timed from CreateProcess to the main window
// being visible; the best and the median of the runs are printed. It exits
// non-zero when the huge catalogue shows the window more than 0.25 s later
// than the small one (medians). Run it under Wine in a display, from the
// build tree's win32-tests folder.
#include "Driver.h"

#include "ui/win32/PackListControl.h"
#include "ui/Layout.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

using namespace zandrel;
using namespace zandrel::wintest;

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A catalogue of `records` packs, Windows-1252 like the players' own.
std::wstring CatalogueFolder(const std::wstring& name, long records)
{
    GameFolder folder = GameFolder::Make(name, false, false);
    std::string text;
    text.reserve(static_cast<std::size_t>(records) * 48);
    char line[96];
    for (long i = 0; i < records; ++i) {
        const int n = std::snprintf(line, sizeof line, "\"pack%07ld.bfa\",\"Voiture d'\xE9t\xE9 n\xB0 %ld\"\r\n", i, i);
        text.append(line, static_cast<std::size_t>(n));
    }
    WriteBytes(folder.path + L"\\Pack.dat", text);
    return folder.path;
}

struct Run {
    double shown = -1; // seconds from the start to the visible main window
    double dropDown = -1, choose = -1, read = -1, closeDropDown = -1, dropDownChosen = -1;
    long count = -1;
    std::wstring chosen, kind;
};

double Timed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer = nullptr)
{
    const double t0 = Now();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 60000, &result))
        return -1;
    if (answer)
        *answer = static_cast<LRESULT>(result);
    return Now() - t0;
}

Run StartOnce(const std::wstring& folder, const std::wstring& title)
{
    Run run;
    const double t0 = Now();
    Zandrel z(folder);
    HWND main = nullptr;
    while (Now() - t0 < 120) {
        main = z.Form(title);
        if (main && IsWindowVisible(main))
            break;
        main = nullptr;
        Sleep(2);
    }
    if (!main)
        return run;
    run.shown = Now() - t0;
    HWND packs = ControlOf(main, ui::frmZandrelLayout(), "cboPack");
    run.kind = ClassOf(packs);
    LRESULT count = 0;
    Timed(packs, CB_GETCOUNT, 0, 0, &count);
    run.count = static_cast<long>(count);
    // The open list: the combo box's own, or the drop-down's pop-up list box.
    auto openList = [&]() -> HWND {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(packs, &info) && info.hwndList)
            return info.hwndList;
        for (HWND w : z.TopLevelWindows()) {
            if (ClassOf(w) == L"ListBox" && IsWindowVisible(w))
                return w;
        }
        return nullptr;
    };
    // The list opened, then a round trip once it has painted.
    run.dropDown = Timed(packs, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = openList();
    if (list)
        Timed(list, WM_NULL, 0, 0);
    run.choose = Timed(packs, CB_SETCURSEL, static_cast<WPARAM>(count / 2), 0);
    const double t1 = Now();
    run.chosen = TextOf(packs);
    run.read = Now() - t1;
    run.closeDropDown = Timed(packs, CB_SHOWDROPDOWN, FALSE, 0);
    // Opened again with an entry chosen: the list looks for the field's text.
    run.dropDownChosen = Timed(packs, CB_SHOWDROPDOWN, TRUE, 0);
    if ((list = openList()))
        Timed(list, WM_NULL, 0, 0);
    Timed(packs, CB_SHOWDROPDOWN, FALSE, 0);
    return run;
}

// Fills a combo box as the pack list fills Windows' own, best of three.
int MeasureFill()
{
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    std::printf("CB_INITSTORAGE + CB_ADDSTRING (limit: %zu names)\n", win32::PackListControl::kStandardLimit);
    for (long count : {25000L, 50000L, 100000L, 150000L, 200000L, 300000L}) {
        std::vector<std::wstring> names;
        names.reserve(static_cast<std::size_t>(count));
        for (long i = 0; i < count; ++i)
            names.push_back(L"Voiture d'\u00E9t\u00E9 n\u00B0 " + std::to_wstring(i));
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0,
                120, 200, top, nullptr, nullptr, nullptr);
            const double t0 = Now();
            SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
            SendMessageW(combo, CB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(count * 24 * static_cast<long>(sizeof(wchar_t))));
            for (const std::wstring& name : names)
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
            best = std::min(best, Now() - t0);
            DestroyWindow(combo);
        }
        std::printf("  %7ld names: %.3f s\n", count, best);
    }
    DestroyWindow(top);
    return 0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

std::vector<double> Shown(const std::vector<Run>& runs)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(r.shown);
    return v;
}

void Report(const std::string& name, const std::vector<Run>& runs)
{
    std::vector<double> dropDown, choose, dropDownChosen;
    for (const Run& r : runs) {
        dropDown.push_back(r.dropDown);
        choose.push_back(r.choose);
        dropDownChosen.push_back(r.dropDownChosen);
    }
    const std::vector<double> shown = Shown(runs);
    const std::wstring& kind = runs.back().kind;
    const char* path = kind == L"ComboBox" ? "Windows' own combo box"
        : kind == win32::PackListControl::kDropDownClass ? "the drop-down"
                                                          : "an unknown control";
    std::printf("%s: %ld entries, in %s (%s)\n  window shown: best %.3f s, median %.3f s\n"
                "  drop-down opened %.3f s; middle entry chosen %.3f s (\"%s\"); drop-down opened with it chosen %.3f s\n",
        name.c_str(), runs.back().count, path, U(kind).c_str(), *std::min_element(shown.begin(), shown.end()), Median(shown),
        Median(dropDown), Median(choose), U(runs.back().chosen).c_str(), Median(dropDownChosen));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wcscmp(argv[1], L"--fill") == 0)
        return MeasureFill();
    const long records = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 1000000;
    const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
    const std::wstring title = W(ui::frmZandrelLayout().caption);
    constexpr double kTarget = 0.25; // seconds after the small catalogue

    const std::wstring small = GameFolder::Make(L"bench-small", true, false).path;
    const std::wstring thousand = CatalogueFolder(L"bench-thousand", 1000);
    const double t0 = Now();
    const std::wstring huge = CatalogueFolder(L"bench-huge", records);
    std::printf("catalogue of %ld records written in %.2f s\n", records, Now() - t0);

    std::vector<Run> smallRuns, thousandRuns, hugeRuns;
    for (int i = 0; i < runs; ++i) {
        smallRuns.push_back(StartOnce(small, title));
        thousandRuns.push_back(StartOnce(thousand, title));
        hugeRuns.push_back(StartOnce(huge, title));
        if (smallRuns.back().shown < 0 || thousandRuns.back().shown < 0 || hugeRuns.back().shown < 0) {
            std::printf("the main window never showed\n");
            return 1;
        }
    }
    Report("small catalogue (4 records)", smallRuns);
    Report("1000 records", thousandRuns);
    Report("huge catalogue (" + std::to_string(records) + " records)", hugeRuns);
    const double later = Median(Shown(hugeRuns)) - Median(Shown(smallRuns));
    std::printf("the huge catalogue shows the window %.3f s later (medians); target at most +%.2f s: %s\n", later, kTarget,
        later <= kTarget ? "met" : "NOT met");
    RemoveTree(ProgramFolder() + L"\\work");
    return later <= kTarget ? 0 : 1;
}
