// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FormWindow.h"

#include "ui/qt/DirectoryListWidget.h"
#include "ui/qt/FixedWindow.h"
#include "ui/qt/LabelledList.h"
#include "ui/qt/PackComboBox.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/QtFonts.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace zandrel::qt {
namespace {

// Turns a form layout into a live Qt dialog. The constructor sets up the window, has CreateControl
// build each control in layout order, then makes a second pass to tie labels to their controls,
// and finally chains the focus by tab index. Names from the layout become object names, which is
// how Control() and the label pass find the children again. ShowWindow places and raises the
// finished window, while keyPressEvent sends Esc to the cancel button that CreateControl
// remembered. Layout texts are UTF-8 and pass through this helper, which uses their length and so
// needs no terminating null.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QRect GeometryOf(const ui::ControlLayout& control)
{
    // For example 2475 x 315 twips become 165 x 21 pixels.
    return QRect(ui::TwipsToPixels(control.left), ui::TwipsToPixels(control.top), ui::TwipsToPixels(control.width),
                 ui::TwipsToPixels(control.height));
}

// The layout and the forms object are kept by reference, so both must outlive the window.
FormWindow::FormWindow(const ui::FormLayout& layout, QtForms& forms)
    : QDialog(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , forms_(forms)
    , layout_(layout)
{
    setObjectName(Text(layout.name));
    setWindowTitle(Text(layout.caption));
    setWindowIcon(ProgramIcon());
    setFont(FontFor(ui::kDialogFont));
    setFixedSize(ui::TwipsToPixels(layout.clientWidth), ui::TwipsToPixels(layout.clientHeight));
    setSizeGripEnabled(false);
    KeepFixedSize(this);
    if (layout.busyPointer)
        setCursor(Qt::WaitCursor);

    // Later controls lie over earlier ones where boxes overlap.
    std::vector<std::pair<int, QWidget*>> focusable;
    // Timers come back as null and labels refuse the focus, so neither enters the tab chain.
    for (const ui::ControlLayout& control : layout.controls) {
        QWidget* widget = CreateControl(control);
        if (widget && widget->focusPolicy() != Qt::NoFocus)
            focusable.emplace_back(control.tabIndex, widget);
    }
    // A label names the control it stands over, for a screen reader: on
    // Linux the control's accessible relation to its label (the buddy), and
    // its accessible name, which lists and Windows' screen readers read.
    for (const ui::ControlLayout& control : layout.controls) {
        // This needs a pass of its own: a label may come before the control it names, as lblDrive
        // does before dlbDrive, and the control must exist to be found.
        if (control.labelFor.empty())
            continue;
        auto* label = findChild<QLabel*>(Text(control.name), Qt::FindDirectChildrenOnly);
        QWidget* named = findChild<QWidget*>(Text(control.labelFor), Qt::FindDirectChildrenOnly);
        if (label && named) {
            label->setBuddy(named);
            if (auto* list = qobject_cast<QComboBox*>(named))
                NameListByLabel(list, label->text());
            else
                named->setAccessibleName(label->text());
        }
    }
    // Layout order is stacking order, not tab order, hence the sort. Tab indexes should differ
    // among focusable controls, as std::sort does not keep equal ones in order.
    std::sort(focusable.begin(), focusable.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
    // The first control in tab order that can take the focus has it when shown.
    for (const auto& [index, widget] : focusable) {
        // In frmAbout the only button starts disabled, so nothing is given the focus here.
        if (widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

QWidget* FormWindow::CreateControl(const ui::ControlLayout& control)
{
    const QString name = Text(control.name);
    if (control.kind == ui::ControlKind::Timer) {
        // A child of the window, so Control<QTimer> finds it by name. It is not started here; that
        // is left to the subclass.
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(control.interval);
        timer->setTimerType(Qt::PreciseTimer); // a coarse timer may tick 5% early
        return nullptr;
    }

    QWidget* widget = nullptr;
    switch (control.kind) {
    case ui::ControlKind::Label: {
        auto* label = new QLabel(Text(control.text), this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(control.wordWrap);
        label->setFocusPolicy(Qt::NoFocus);
        label->setContentsMargins(0, 0, 0, 0);
        label->setIndent(0);
        widget = label;
        break;
    }
    case ui::ControlKind::CommandButton: {
        auto* button = new QPushButton(Text(control.text), this);
        // Enter presses the button that has the focus, else the default one.
        button->setAutoDefault(true);
        button->setDefault(control.isDefault);
        // One button is remembered; if a layout marked several, the last would get Esc.
        if (control.isCancel)
            cancel_ = button;
        widget = button;
        break;
    }
    case ui::ControlKind::DriveList: {
        auto* combo = new QComboBox(this);
        combo->setEditable(false);
        widget = combo;
        break;
    }
    case ui::ControlKind::DirectoryList:
        widget = new DirectoryListWidget(this);
        break;
    case ui::ControlKind::ComboBox: {
        auto* combo = new PackComboBox(this);
        combo->setEditable(true);
        widget = combo;
        break;
    }
    case ui::ControlKind::Timer:
        break;
    }

    widget->setObjectName(name);
    // Must come before the autoSize step below, which measures the text with the widget's font.
    widget->setFont(FontFor(control.font));
    if (control.foreColour) {
        // Labels and buttons draw their text with different palette roles, so all three are set.
        QPalette palette = widget->palette();
        const QColor colour(control.foreColour->red, control.foreColour->green, control.foreColour->blue);
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::Text, colour);
        widget->setPalette(palette);
    }
    if (!control.toolTip.empty())
        widget->setToolTip(Text(control.toolTip));
    widget->setEnabled(control.enabled);

    QRect box = GeometryOf(control);
    // The layout's left and top still hold; its width and height are replaced.
    if (control.autoSize) {
        // Sized to its one line in the font actually used.
        const QFontMetrics metrics(widget->font());
        const QString text = Text(control.text);
        // The last glyph may reach past its advance, so the larger extent is taken or it would be
        // cut. QRect::right() is the last pixel inside, hence the + 1.
        const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
        box.setSize(QSize(width, metrics.height()));
    }
    widget->setGeometry(box);
    return widget;
}

void FormWindow::ShowWindow()
{
    // Later calls leave the window where the user moved it.
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(QRect(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2), size()));
    }
    show();
    raise();
    activateWindow();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc goes no further than this, pressed button or not. A disabled or hidden cancel button is
    // left alone, so in frmAbout Esc does nothing until the button is enabled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancel_ && cancel_->isEnabled() && cancel_->isVisible())
            cancel_->click();
        event->accept();
        return;
    }
    // QDialog's own handling makes Enter press the default button.
    QDialog::keyPressEvent(event);
}

} // namespace zandrel::qt
