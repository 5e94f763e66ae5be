// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Each window as a user sees it: every control inside the window, no text
// over another control, each list under its label, every text inside its
// box in the font actually used; and each control with its font, texts and
// roles. Run again at 1.5 and 2 times the pixel size (144 and 192 dpi).
#include "QtTestSupport.h"

#include "ui/qt/FormWindow.h"
#include "ui/qt/FrmAboutWindow.h"
#include "ui/qt/FrmHelpWindow.h"
#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtForms.h"
#include "ui/Layout.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace zandrel;
using namespace zandrel::qt;

namespace {

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a user sees of a control: a label's text where it is drawn, any
// other control's whole box; in the window's coordinates.
QRect Seen(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QFontMetrics metrics(label->font());
        const QRect box = label->contentsRect();
        if (label->wordWrap())
            return metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text()).translated(label->pos());
        // One line: its ink, from the baseline under the box's top.
        return metrics.boundingRect(label->text()).translated(box.left(), box.top() + metrics.ascent()).translated(label->pos());
    }
    return widget->geometry();
}

QWidgetList ControlsOf(const QWidget* window)
{
    QWidgetList controls;
    for (QObject* child : window->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            controls << widget;
    }
    return controls;
}

QString Describe(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

const ui::FormLayout& LayoutNamed(const QString& form)
{
    if (form == "frmHelp")
        return ui::frmHelpLayout();
    if (form == "frmAbout")
        return ui::frmAboutLayout();
    return ui::frmZandrelLayout();
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

    test::EndRecordingUiServices services_;
    std::unique_ptr<test::ScratchFolder> folder_;
    std::unique_ptr<QtForms> forms_;

    FormWindow* Window(const QString& form)
    {
        if (form == "frmHelp") {
            forms_->frmHelp();
            return test::TopLevel<FrmHelpWindow>("frmHelp");
        }
        if (form == "frmAbout") {
            forms_->frmAbout();
            return test::TopLevel<FrmAboutWindow>("frmAbout");
        }
        return test::TopLevel<FrmZandrelWindow>("frmZandrel");
    }

private slots:
    void initTestCase()
    {
        folder_ = std::make_unique<test::ScratchFolder>();
        forms_ = std::make_unique<QtForms>(services_, std::vector<DriveInfo>{{"/", "/"}});
    }

    void cleanupTestCase()
    {
        forms_.reset();
        folder_.reset();
    }

    void window_data()
    {
        QTest::addColumn<QString>("form");
        for (const char* form : {"frmZandrel", "frmHelp", "frmAbout"})
            QTest::newRow(form) << form;
    }

    void window()
    {
        QFETCH(QString, form);
        const ui::FormLayout& layout = LayoutNamed(form);
        FormWindow* window = Window(form);
        QVERIFY(window);
        QCOMPARE(window->objectName(), form);
        QCOMPARE(window->windowTitle(), Q(layout.caption));
        const QSize client(ui::TwipsToPixels(layout.clientWidth), ui::TwipsToPixels(layout.clientHeight));
        QCOMPARE(window->size(), client);
        QCOMPARE(window->minimumSize(), client);
        QCOMPARE(window->maximumSize(), client);
        QCOMPARE(window->cursor().shape(), layout.busyPointer ? Qt::WaitCursor : Qt::ArrowCursor);
        const QIcon icon = window->windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    }

    void control_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        for (const char* form : {"frmZandrel", "frmHelp", "frmAbout"}) {
            for (const ui::ControlLayout& c : LayoutNamed(form).controls)
                QTest::addRow("%s.%s", form, std::string(c.name).c_str()) << form << Q(c.name);
        }
    }

    void control()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        const ui::ControlLayout& c = *LayoutNamed(form).Find(control.toStdString());
        FormWindow* window = Window(form);

        if (c.kind == ui::ControlKind::Timer) {
            auto* timer = window->findChild<QTimer*>(control, Qt::FindDirectChildrenOnly);
            QVERIFY(timer);
            QCOMPARE(timer->interval(), c.interval);
            QCOMPARE(timer->timerType(), Qt::PreciseTimer);
            return;
        }
        auto* widget = window->findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
        QVERIFY2(widget, "every control carries its name");

        // Where the layout puts it, 15 twips a pixel; an autosized label's
        // one line must not outgrow that room.
        const auto px = [](int twips) { return static_cast<int>(std::lround(twips / 15.0)); };
        const QRect declared(px(c.left), px(c.top), px(c.width), px(c.height));
        if (c.autoSize) {
            QCOMPARE(widget->pos(), declared.topLeft());
            // On a scaled screen the logical metrics round the ink a pixel taller
            // than it is drawn (seen on screenshots at 2x): a pixel is allowed below.
            QVERIFY2(widget->rect().adjusted(0, 0, 0, 1).contains(Seen(widget).translated(-widget->pos())),
                     qPrintable("the text is drawn at " + Describe(Seen(widget)) + ", out of its box " + Describe(widget->geometry())));
            QVERIFY2(widget->width() <= declared.width() && widget->height() <= declared.height(),
                     qPrintable(Describe(widget->geometry()) + " outgrows the layout's " + Describe(declared)));
        } else {
            QCOMPARE(widget->geometry(), declared);
        }

        // Font and colour.
        const QFont font = widget->font();
        QCOMPARE(font.family(), FamilyFor(c.font));
        QCOMPARE(font.pixelSize(), static_cast<int>(std::lround(c.font.points * 96 / 72)));
        QCOMPARE(font.bold(), c.font.bold || c.font == ui::kTitleFont);
        QCOMPARE(QFontInfo(font).family(), FamilyFor(c.font)); // the face is installed, not a fallback of Qt's
        if (c.foreColour)
            QCOMPARE(widget->palette().color(QPalette::Active, QPalette::WindowText), QColor(c.foreColour->red, c.foreColour->green, c.foreColour->blue));
        else
            QCOMPARE(widget->palette().color(QPalette::Active, QPalette::WindowText), window->palette().color(QPalette::Active, QPalette::WindowText));

        QCOMPARE(widget->toolTip(), Q(c.toolTip));
        QCOMPARE(widget->isEnabled(), c.enabled);

        switch (c.kind) {
        case ui::ControlKind::Label: {
            auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY(label);
            QCOMPARE(label->text(), Q(c.text));
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            QCOMPARE(label->wordWrap(), c.wordWrap);
            if (c.wordWrap) {
                const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, declared.width(), 10000),
                                                                     Qt::TextWordWrap | Qt::AlignLeft, Q(c.text));
                QVERIFY2(needed.height() <= declared.height() && needed.width() <= declared.width(),
                         qPrintable(QString("wrapped text needs %1 x %2 px").arg(needed.width()).arg(needed.height())));
            }
            break;
        }
        case ui::ControlKind::CommandButton: {
            auto* button = qobject_cast<QPushButton*>(widget);
            QVERIFY(button);
            QCOMPARE(button->text(), Q(c.text));
            QCOMPARE(button->isDefault(), c.isDefault);
            QVERIFY(button->autoDefault());
            QVERIFY(QFontMetrics(font).horizontalAdvance(QString(Q(c.text)).remove('&')) < declared.width() - 8);
            break;
        }
        case ui::ControlKind::DriveList: {
            auto* combo = qobject_cast<QComboBox*>(widget);
            QVERIFY(combo);
            QVERIFY(!combo->isEditable());
            break;
        }
        case ui::ControlKind::ComboBox: {
            auto* combo = qobject_cast<QComboBox*>(widget);
            QVERIFY(combo);
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
            break;
        }
        case ui::ControlKind::DirectoryList:
            QVERIFY(qobject_cast<QListWidget*>(widget));
            break;
        case ui::ControlKind::Timer:
            break;
        }
    }

    // Nothing a user sees lies outside the window or over another control.
    void controlsApart_data() { window_data(); }

    void controlsApart()
    {
        QFETCH(QString, form);
        FormWindow* window = Window(form);
        const QWidgetList controls = ControlsOf(window);
        QVERIFY(!controls.isEmpty());
        for (const QWidget* control : controls) {
            QVERIFY2(window->rect().contains(control->geometry()) && window->rect().contains(Seen(control)),
                     qPrintable(control->objectName() + " at " + Describe(Seen(control)) + " is outside the window"));
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                QVERIFY2(!Seen(controls[i]).intersects(Seen(controls[j])),
                         qPrintable(controls[i]->objectName() + " at " + Describe(Seen(controls[i])) + " lies over "
                                    + controls[j]->objectName() + " at " + Describe(Seen(controls[j]))));
            }
        }
    }

    // Tab goes through the controls in their tab-index order; labels are
    // never on the way, and the first control has the focus at first show.
    void tabOrder_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("frmZandrel") << "frmZandrel"
                                    << QStringList{"dlbDrive", "dlbRep", "cboPack", "cmdInstall", "cmdLaunch", "cmdAide", "cmdQuit"};
        QTest::newRow("frmHelp") << "frmHelp" << QStringList{"cmdOK"};
    }

    void tabOrder()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, order);
        FormWindow* window = Window(form);
        window->ShowWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QStringList seen;
        for (int i = 0; i < order.size(); ++i) {
            QWidget* named = focus;
            while (named && named->parentWidget() != window)
                named = named->parentWidget();
            QVERIFY(named);
            seen << named->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
        }
        QCOMPARE(seen, order);
        window->hide();
    }

    // Each list is named by the label over it, for a screen reader: the
    // label comes just before it among the window's children (the order
    // screen readers walk), is its buddy (the label relation Linux's
    // accessibility reports) and gives it its accessible name.
    void labelsNameTheirLists_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("control");
        QTest::newRow("drive list") << "lblDrive" << "dlbDrive";
        QTest::newRow("directory list") << "lblRep" << "dlbRep";
        QTest::newRow("pack list") << "lblPack" << "cboPack";
    }

    void labelsNameTheirLists()
    {
        QFETCH(QString, label);
        QFETCH(QString, control);
        FormWindow* window = Window("frmZandrel");
        auto* named = window->findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
        auto* text = window->findChild<QLabel*>(label, Qt::FindDirectChildrenOnly);
        QVERIFY(named && text);
        QWidgetList children;
        for (QObject* child : window->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                children << widget;
        }
        const qsizetype at = children.indexOf(named);
        QVERIFY(at > 0);
        QCOMPARE(children.at(at - 1), text);
        // Where it is read first, too: just over the list's left end.
        QVERIFY2(Seen(text).bottom() < named->y() && text->x() >= named->x() && text->x() < named->x() + named->width() / 4,
                 qPrintable("label at " + Describe(Seen(text)) + ", list at " + Describe(named->geometry())));
        QCOMPARE(text->buddy(), named);
        QCOMPARE(named->accessibleName(), text->text());

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(named);
        QVERIFY(accessible);
        bool labelled = false;
        for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
            labelled = labelled || (other && other->object() == text);
        // A list view reports no relations; its name is the label's text.
        QVERIFY(labelled || accessible->text(QAccessible::Name) == text->text());
    }

    // On first show a window stands in the middle of the screen.
    void centred()
    {
        FormWindow* window = Window("frmHelp");
        window->hide();
        auto* fresh = new FrmHelpWindow(*forms_);
        fresh->ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(fresh));
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        const QPoint offset = fresh->geometry().center() - centre;
        QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
                 qPrintable(QString("%1,%2 off the centre").arg(offset.x()).arg(offset.y())));
        delete fresh;
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
