// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// What the Windows program's tests share: starting Zandrel.exe in a
// prepared game folder, finding its windows and controls from outside,
// reading them through window messages, and typing at them. What cannot be
// prepared (a file, a process) raises std::runtime_error.

#include "ui/Layout.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel::wintest {

std::wstring W(std::string_view utf8);
std::string U(std::wstring_view wide);

// ---- waiting
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

// ---- files
std::wstring ProgramFolder();
void WriteBytes(const std::wstring& path, std::string_view bytes);
std::string ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
void MakeFolders(const std::wstring& path);
void RemoveTree(const std::wstring& path);

// A game folder: Pack.dat (Windows-1252), Data\BFAS with MainCar7.bfa and
// the packs' archives, and Game\toca2.exe, the stand-in game.
struct GameFolder {
    std::wstring path;
    static GameFolder Make(const std::wstring& name, bool withCatalogue = true, bool withGame = true);
};

// The pack names the prepared catalogue holds, in file order (UTF-8); the
// last one is the widest, 70 characters.
const std::vector<std::string>& CataloguePackNames();

// ---- window reading
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
RECT ClientRectOf(HWND control); // in its parent's client coordinates
std::vector<std::wstring> ComboItems(HWND combo);
std::vector<std::wstring> ListItems(HWND list);
// A combo box's open list, or nullptr when it is closed. (GetComboBoxInfo
// answers nothing across processes under Wine.)
HWND OpenListOf(HWND combo);
// Tooltip texts of the process's tooltip controls, by the tool's window.
std::vector<std::pair<HWND, std::wstring>> ToolTips(DWORD processId);

// ---- the program under test
class Zandrel {
public:
    Zandrel(const std::wstring& folder);
    ~Zandrel();
    Zandrel(const Zandrel&) = delete;
    Zandrel& operator=(const Zandrel&) = delete;

    DWORD Id() const { return process_.dwProcessId; }
    DWORD ThreadId() const { return process_.dwThreadId; }
    bool Running() const;
    // The exit code once it has ended, else STILL_ACTIVE.
    DWORD WaitExit(DWORD timeoutMs);

    // A form of the program by its title (visible or not), or nullptr.
    HWND Form(std::wstring_view title) const;
    HWND WaitVisibleForm(std::wstring_view title, DWORD timeoutMs = 8000) const;
    // The program's visible message box, or nullptr.
    HWND Box() const;
    HWND WaitBox(DWORD timeoutMs = 5000) const;
    std::vector<HWND> TopLevelWindows() const;

private:
    PROCESS_INFORMATION process_{};
};

// Runs Zandrel.exe with that command line after its name, in folder, and
// returns its exit code (STILL_ACTIVE if it has not ended in time).
DWORD RunZandrel(const std::wstring& arguments, const std::wstring& folder, DWORD timeoutMs = 30000);

// The control of a form by its layout name.
HWND ControlOf(HWND form, const ui::FormLayout& layout, std::string_view name);

struct BoxContent {
    std::wstring title, text;
    bool icon;
    HWND owner;
};
BoxContent ReadBox(HWND box);
void CloseBox(HWND box); // presses its OK button, without waiting

// ---- input, as a user gives it, to the foreground window
bool BringToFront(HWND window);
void PressKey(WORD key, bool alt = false, bool ctrl = false, bool shift = false);
void TypeText(std::wstring_view text);
void ClickButton(HWND button);
void MoveMouse(int x, int y); // screen pixels
void ClickAt(int x, int y, int times); // 2: a double click // posted: a modal box must not block the driver

} // namespace zandrel::wintest
