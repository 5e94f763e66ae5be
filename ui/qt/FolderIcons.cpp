// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FolderIcons.h"

#include <QPixmap>

namespace zandrel::qt {
namespace {

// 16 x 16 pixel art: a folder shut, and one whose front flap hangs open.
static const char* const kClosedFolder[] = {
    "16 16 5 1",
    ". c None",
    "k c #000000",
    "y c #F0C848",
    "w c #FFF0A8",
    "o c #A07818",
    "................",
    "................",
    ".kkkk...........",
    "kyyyyk..........",
    "kyyyyykkkkkkkk..",
    "kwwwwwwwwwwwwwk.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "koooooooooooook.",
    "kkkkkkkkkkkkkkk.",
    "................",
    "................",
};

// XPM data: the first string gives width, height, number of colours and characters per pixel. Five
// colour lines and then sixteen rows of sixteen characters must follow, so a new colour means
// changing the count as well.
static const char* const kOpenFolder[] = {
    "16 16 5 1",
    ". c None",
    "k c #000000",
    "y c #F0C848",
    "w c #FFF0A8",
    "o c #A07818",
    "................",
    "................",
    ".kkkk...........",
    "kyyyyk..........",
    "kyyyyykkkkkkk...",
    "kyyyyyyyyyyyyk..",
    "kyyykkkkkkkkkkkk",
    "kyykwwwwwwwwwwwk",
    "kyykwyyyyyyyyyk.",
    "kykwyyyyyyyyyok.",
    "kykwyyyyyyyyyok.",
    "kkwyyyyyyyyyok..",
    "kkwyyyyyyyyyok..",
    "kkoooooooooook..",
    "kkkkkkkkkkkkk...",
    "................",
};

} // namespace

// Returned by value, which is cheap: copies of a QIcon share their data.
QIcon FolderIcon(bool open)
{
    // Local statics, because a QPixmap needs the QGuiApplication to exist; at namespace scope they
    // would be built before main. Both are made once, on the first call, and serve every line of
    // the list.
    static const QIcon openIcon{QPixmap(kOpenFolder)};
    static const QIcon closedIcon{QPixmap(kClosedFolder)};
    return open ? openIcon : closedIcon;
}

} // namespace zandrel::qt
