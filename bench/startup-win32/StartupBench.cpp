// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// How long Zandrel.exe takes to show its main window with catalogues of
// 1,000, 100,000 and 1,000,000 records, against the checks' small one (5
// records), and how quickly its pack list, Windows' own combo box, then
// answers: opening the drop-down, choosing an entry, reading it back.
//
//     zandrel_win32_startup_bench.exe [runs] [largest]
//     zandrel_win32_startup_bench.exe --fill
//
// --fill measures instead how long Windows' own combo box takes to take
// 25,000 to 1,000,000 names as the pack list gives them (kept from
// redrawing, CB_INITSTORAGE, then CB_ADDSTRING for each).
//
// runs: starts of each catalogue (3), taken in turn; largest: the largest
// catalogue's size (1000000). Each start is timed from CreateProcess to the
// main window being visible; the best and the median of the runs are
// printed. It exits non-zero when 100,000 records show the window more than
// 0.5 s later than the checks' catalogue, or when a catalogue does not show
// it at all (medians). Run it under Wine in a display, from the build
// tree's win32-tests folder.
#include "Driver.h"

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
    std::wstring chosen;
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
    LRESULT count = 0;
    Timed(packs, CB_GETCOUNT, 0, 0, &count);
    run.count = static_cast<long>(count);
    auto openList = [&]() -> HWND {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        return GetComboBoxInfo(packs, &info) ? info.hwndList : nullptr;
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
    std::printf("WM_SETREDRAW, CB_INITSTORAGE, CB_ADDSTRING for each name\n");
    for (long count : {25000L, 100000L, 300000L, 1000000L}) {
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
    std::printf("%s: %ld entries\n  window shown: best %.3f s, median %.3f s\n"
                "  drop-down opened %.3f s; middle entry chosen %.3f s (\"%s\"); drop-down opened with it chosen %.3f s\n",
        name.c_str(), runs.back().count, *std::min_element(shown.begin(), shown.end()), Median(shown), Median(dropDown),
        Median(choose), U(runs.back().chosen).c_str(), Median(dropDownChosen));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wcscmp(argv[1], L"--fill") == 0)
        return MeasureFill();
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
    const long largest = argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 1000000;
    const std::wstring title = W(ui::frmZandrelLayout().caption);
    constexpr double kTarget = 0.5; // seconds, 100,000 records after the checks' catalogue

    struct Catalogue {
        std::string name;
        std::wstring folder;
        std::vector<Run> runs;
    };
    std::vector<Catalogue> catalogues;
    catalogues.push_back({"the checks' catalogue (5 records)", GameFolder::Make(L"bench-small", true, false).path, {}});
    for (long records : {1000L, 100000L, largest}) {
        const double t0 = Now();
        catalogues.push_back({std::to_string(records) + " records", CatalogueFolder(L"bench-" + std::to_wstring(records), records), {}});
        std::printf("catalogue of %ld records written in %.2f s\n", records, Now() - t0);
    }
    for (int i = 0; i < runs; ++i) {
        for (Catalogue& c : catalogues) {
            c.runs.push_back(StartOnce(c.folder, title));
            if (c.runs.back().shown < 0) {
                std::printf("%s: the main window never showed\n", c.name.c_str());
                return 1;
            }
        }
    }
    for (const Catalogue& c : catalogues)
        Report(c.name, c.runs);
    const double small = Median(Shown(catalogues[0].runs));
    for (std::size_t i = 1; i < catalogues.size(); ++i)
        std::printf("%s: the window %.3f s later than with the checks' catalogue (medians)\n", catalogues[i].name.c_str(),
            Median(Shown(catalogues[i].runs)) - small);
    const double later = Median(Shown(catalogues[2].runs)) - small;
    std::printf("100000 records: target at most +%.2f s: %s\n", kTarget, later <= kTarget ? "met" : "NOT met");
    RemoveTree(ProgramFolder() + L"\\work");
    return later <= kTarget ? 0 : 1;
}
