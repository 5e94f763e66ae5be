// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/Layout.h"

#include <QDialog>
#include <QPushButton>

class QTimer;

namespace zandrel::qt {

class QtForms;

// A window built from its layout: every control at its place, in its font
// and colour, with its tooltip, tab order and default or cancel role, each
// carrying its control name as objectName. The subclasses tie the controls
// to the window's handlers.
class FormWindow : public QDialog {
    Q_OBJECT
public:
    FormWindow(const ui::FormLayout& layout, QtForms& forms);

    const ui::FormLayout& Layout() const noexcept { return layout_; }

    template <typename T>
    T* Control(const char* name) const
    {
        return findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    // Shown modeless, without an owner; centred on the screen the first time.
    void ShowWindow();

    // The window runs no handler of its own on Esc: only a cancel button does.
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

    QtForms& forms_;

private:
    QWidget* CreateControl(const ui::ControlLayout& control);

    const ui::FormLayout& layout_;
    QPushButton* cancel_ = nullptr;
    bool placed_ = false;
};

// Twips to pixels at 96 dpi, as the layouts are drawn.
QRect GeometryOf(const ui::ControlLayout& control);

} // namespace zandrel::qt
