// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/PackComboBox.h"

#include "ui/qt/PackListModel.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace zandrel::qt {

void PackComboBox::showPopup()
{
    // The list's least width is set before the combo box places its pop-up,
    // which then takes it in its one geometry change; an unchanged width
    // changes nothing, and reopening lays nothing out again.
    FitPopupWidth();
    QComboBox::showPopup();
}

void PackComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    // The widest name is found once the window is on screen, not while the
    // user waits for it, nor for the list to open.
    if (!widthPlanned_) {
        widthPlanned_ = true;
        QTimer::singleShot(0, this, &PackComboBox::FitPopupWidth);
    }
}

void PackComboBox::FitPopupWidth()
{
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    const auto* names = qobject_cast<const PackListModel*>(model());
    if (!names || count() == 0 || popup == window())
        return;
    // Around the text: the line's margins (the item delegate's), the list's
    // frame and its scroll bar, and what the pop-up holds beside the list.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int bar = count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
    const QMargins frame = popup->contentsMargins();
    int around = frame.left() + frame.right();
    if (const QLayout* layout = popup->layout())
        around += layout->contentsMargins().left() + layout->contentsMargins().right();
    const int wanted = names->WidestTextWidth(QFontMetricsF(list->font(), list)) + margins + 2 * list->frameWidth() + bar + around;
    // Qt moves the list left to keep it on screen: names are elided only in
    // a list wider than the screen.
    int room = wanted;
    if (const QScreen* shown = screen())
        room = shown->availableGeometry().width();
    const int least = std::max(std::min(wanted, room), width()) - around;
    if (list->minimumWidth() != least)
        list->setMinimumWidth(least);
}

} // namespace zandrel::qt
