// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/DirectoryList.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zandrel::win32 {

// The main window's directory list: a list box that draws each folder with
// its icon, indented by its level, the way the folders it shows are opened.
class DirectoryListControl {
public:
    explicit DirectoryListControl(const DirectoryList& list) : list_(list) {}
    DirectoryListControl(const DirectoryListControl&) = delete;
    DirectoryListControl& operator=(const DirectoryListControl&) = delete;

    HWND Create(HWND parent, int id, DWORD style, HINSTANCE instance);
    HWND Handle() const noexcept { return window_; }
    void Forget() noexcept { window_ = nullptr; }

    // Shows the list's entries, refilled only when they changed, and its
    // highlighted one.
    void Show();
    // The height of a line in font at dpi: the taller of the icon and the text.
    static int ItemHeight(HWND window, HFONT font, int dpi);
    void Place(const RECT& box, HFONT font, int dpi);
    void Draw(const DRAWITEMSTRUCT& item, HFONT font, int dpi) const;

private:
    const DirectoryList& list_;
    HWND window_ = nullptr;
    std::vector<std::string> shown_; // the paths on the lines, as last shown
};

} // namespace zandrel::win32
