// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/LabelledList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace zandrel::qt {
namespace {

// Replaces the accessible object of chosen combo boxes. NameListByLabel marks a box with this
// property and stores its name; when Qt wants the box's interface it calls the factory Labelled,
// which answers for marked boxes only. The interface then reads name, value and children from the
// live widget, so it holds no copy that could go stale.
constexpr const char* kLabelled = "zandrelLabelledList";

class LabelledListAccessible : public QAccessibleWidget {
public:
    explicit LabelledListAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return List()->accessibleName();
        case QAccessible::Value:
            return List()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // As Qt's combo box: its open list, then its field when it has one.
    int childCount() const override { return List()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(List()->view());
        if (index == 1 && List()->lineEdit())
            return QAccessible::queryAccessibleInterface(List()->lineEdit());
        return nullptr;
    }

    // The inverse of child(), and the two must agree: the view is 0 and the line edit 1. Without a
    // line edit, child(1) is nullptr and no object maps to 1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == List()->view())
            return 0;
        if (List()->lineEdit() && child->object() == List()->lineEdit())
            return 1;
        return -1;
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* Labelled(const QString&, QObject* object)
{
    auto* list = qobject_cast<QComboBox*>(object);
    // A null answer leaves the object to Qt's other factories, so unmarked boxes keep their usual
    // interface.
    if (!list || !list->property(kLabelled).toBool())
        return nullptr;
    return new LabelledListAccessible(list);
}

} // namespace

void NameListByLabel(QComboBox* list, const QString& label)
{
    static const bool installed = [] {
        QAccessible::installFactory(Labelled);
        return true;
    }();
    (void)installed;
    // The mark goes first: setting the name can make Qt ask for the interface, and Qt caches the
    // one it gets, so a later mark would have no effect.
    list->setProperty(kLabelled, true);
    list->setAccessibleName(label);
}

} // namespace zandrel::qt
