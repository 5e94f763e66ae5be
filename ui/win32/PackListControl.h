// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "core/PackNames.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zandrel::win32 {

// The main window's pack list: an edit field showing the chosen pack's
// name over a drop-down list of the catalogue's names.
//
// For every catalogue a player has, it is Windows' own combo box holding
// the names as strings, so that the system, and any program reading it
// (a screen reader), sees the whole names. A combo box takes its entries
// one insertion at a time, which for a catalogue of a million records
// would keep the window from showing for seconds: past kStandardLimit
// names the list becomes a drop-down made of documented parts only, an
// edit field, a drop button drawn with the visual style and a pop-up
// no-data list box that draws each line from the names it is given. Both
// answer the keyboard and the mouse alike, and on both the chosen name is
// the edit field's text.
class PackListControl {
public:
    // CB_INITSTORAGE + CB_ADDSTRING of 100,000 names takes about 0.23 s
    // under Wine on the development machine, 200,000 about 0.5 s.
    static constexpr std::size_t kStandardLimit = 100000;

    // The window class of the drop-down used past the limit.
    static constexpr wchar_t kDropDownClass[] = L"ZandrelPackDropDown";

    PackListControl() = default;
    ~PackListControl();
    PackListControl(const PackListControl&) = delete;
    PackListControl& operator=(const PackListControl&) = delete;

    // Creates the control, empty, as the standard combo box. style: the
    // child-window styles the form gives every control.
    HWND Create(HWND parent, int id, DWORD style, HINSTANCE instance);

    // The control bearing the form's control id; it changes when a huge
    // catalogue replaces the combo box by the drop-down.
    HWND Handle() const noexcept { return window_; }
    bool IsStandard() const noexcept { return standard_; }

    // Appends the names as the last entries.
    void Add(PackNames names);

    // The edit field's text.
    std::string Text() const;

    // Puts the control at its box (its closed height); line: the height of
    // one line of the list; dpi: the window's.
    void Place(const RECT& box, int line, int dpi);

    // Closes the open list without changing the choice: the window moved,
    // was deactivated or minimised.
    void CloseDropDown();

    // The owner-drawn list's drawing, which reaches the main window: true
    // when the message was for this control.
    bool OnOwnerMessage(UINT message, LPARAM lParam, LRESULT& result);

    // The window has been destroyed with its controls.
    void Forget() noexcept;

    // Each character typed in the field; 0 on return drops it.
    std::function<void(std::uint16_t&)> onKeyPress;

private:
    static LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);
    static LRESULT CALLBACK DropDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);

    bool FieldMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT DropDownMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool ListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    void AddToComboBox(std::size_t from);
    void BecomeDropDown();
    void Open();
    void Close(bool choose);
    void Choose(long index);
    void Highlight(long index);
    long Highlighted() const;
    long PageLines() const;
    long StepFrom(long from, WPARAM key, long page) const;
    RECT ButtonRect() const;
    void PaintDropDown(HDC dc);
    void DrawLine(const DRAWITEMSTRUCT& item);

    HINSTANCE instance_ = nullptr;
    HWND parent_ = nullptr;
    HWND window_ = nullptr; // the combo box, or the drop-down's frame
    HWND field_ = nullptr;  // the edit field, inside either
    HWND list_ = nullptr;   // the drop-down's pop-up list
    bool standard_ = true;
    PackNames names_;       // the drop-down's entries, drawn from here
    long chosen_ = -1;
    bool dropped_ = false;
    bool scrolling_ = false; // the list's scroll bar tracks the mouse
    bool buttonDown_ = false; // the mouse pressed the button and holds it
    RECT box_{};             // the layout's box, in the window
    int line_ = 16;
    int dpi_ = 96;
    int dropDownLines_ = 8;
    HFONT font_ = nullptr;
    std::wstring wide_;      // one name converted, reused
};

} // namespace zandrel::win32
