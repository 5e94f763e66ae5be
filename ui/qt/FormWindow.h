// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/Layout.h"

#include <QDialog>
#include <QPushButton>

class QTimer;

namespace zandrel::qt {

class QtForms;

// A window built from its layout, each control carrying its name in the
// layout as objectName; the subclasses connect the controls to the handlers.
class FormWindow : public QDialog {
    Q_OBJECT
public:
    FormWindow(const ui::FormLayout& layout, QtForms& forms);

    const ui::FormLayout& Layout() const noexcept { return layout_; }

    // Never null: a layout without that control stops the program as it starts.
    template <typename T>
    T* Control(const char* name) const
    {
        T* control = findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!control)
            qFatal("%s: the layout has no %s named %s", qPrintable(objectName()), T::staticMetaObject.className(), name);
        return control;
    }

    // Modeless, without an owner; centred on the screen the first time.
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
