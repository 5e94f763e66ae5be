// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/PackComboBox.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace zandrel::qt {

void PackComboBox::showPopup()
{
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (!widestText || popup == window())
        return;
    // Around the text: the line's margins (the item delegate's), and what
    // the pop-up holds beside the list's lines, its frames and scroll bar.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int wanted = widestText(list->fontMetrics()) + margins + (popup->width() - list->viewport()->width());
    QRect geometry = popup->geometry();
    geometry.setWidth(std::max(wanted, width()));
    if (const QScreen* shown = popup->screen()) {
        // Moved left to keep the names whole, as far as the screen's left
        // edge; only then cut (the names elided).
        const QRect screen = shown->availableGeometry();
        geometry.setWidth(std::min(geometry.width(), screen.width()));
        if (geometry.right() > screen.right())
            geometry.moveRight(screen.right());
        if (geometry.left() < screen.left())
            geometry.moveLeft(screen.left());
    }
    popup->setGeometry(geometry);
}

} // namespace zandrel::qt
