// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QComboBox>

namespace zandrel::qt {

// The pack list's combo box, whose open list is as wide as its widest name
// in the list's font, at least as wide as the field and no wider than the
// screen's available area: where the room right of the field is too
// narrow it moves left, and only a list wider than the screen is cut. The
// field keeps the layout's size.
class PackComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

    // Gives the open list its width for the names, the font and the place of
    // the field as they are now.
    void FitPopupWidth();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool widthPlanned_ = false;
};

} // namespace zandrel::qt
