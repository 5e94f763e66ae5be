// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackNames.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zandrel::win32 {

// Sent to the pack list's window for each character typed in its field:
// wParam the character; the answer is the character to keep, 0 for none.
inline constexpr UINT kPackKeyPress = WM_APP + 1;

// The main window's pack list: Windows' own combo box, an edit field over a
// drop-down list, holding the names as strings so that the system, and any
// program reading it (a screen reader), sees the whole names, whatever the
// catalogue's size. Its open list is as wide as the widest name.
class PackListControl {
public:
    PackListControl() = default;
    ~PackListControl();
    PackListControl(const PackListControl&) = delete;
    PackListControl& operator=(const PackListControl&) = delete;

    // Creates the control, empty. style: the child-window styles the form
    // gives every control.
    HWND Create(HWND parent, int id, DWORD style, HINSTANCE instance);
    HWND Handle() const noexcept { return window_; }

    // Appends the names as the last entries. Raises errOutOfMemory when the
    // list can take no more; it keeps the names it took.
    void Add(const PackNames& names);

    // The edit field's text.
    std::string Text() const;

    // Puts the control at its box, its closed height; the window also holds
    // the open list, `lines` lines high. Then fits the open list's width to
    // the names in the control's font, which a DPI change replaces.
    void Place(const RECT& box, int lines, int dpi);

    // The open list as wide as the widest name in the control's font, at
    // least as wide as the field, and no wider than the room the screen's
    // work area leaves right of the field. The combo box says it is about to
    // open its list (CBN_DROPDOWN) after the window may have moved.
    void FitDropDown();

    // A pack has been chosen (CBN_SELCHANGE): the closed field shows the
    // name's start, which the field would scroll out of sight for a long
    // one, and its tooltip the whole name.
    void ShowChosen();

    // The window has been destroyed with its controls.
    void Forget() noexcept;

private:
    static LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
    void KeepWidest(const PackNames& names);

    HWND window_ = nullptr;
    HWND field_ = nullptr; // the combo box's edit field
    HWND parent_ = nullptr;
    HWND tooltip_ = nullptr; // the field's, with the whole chosen name
    std::wstring tip_;
    int dpi_ = 96;
    // The names that may be the widest, measured again in each new font.
    std::vector<std::wstring> widest_;
};

} // namespace zandrel::win32
