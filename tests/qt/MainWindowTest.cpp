// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The main window through its real widgets: start-up, the drive and
// directory lists, the pack list's refusal of typing, Enter and the access
// keys, and the ways to the help and exit windows and out of the program.
#include "QtTestSupport.h"

#include "platform/RuntimeError.h"
#include "ui/qt/DirectoryListWidget.h"
#include "ui/qt/FolderIcons.h"
#include "ui/qt/FormWindow.h"
#include "ui/qt/FrmAboutWindow.h"
#include "ui/qt/FrmHelpWindow.h"
#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/QtForms.h"
#include "ui/Layout.h"

#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QAccessible>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace zandrel;
using namespace zandrel::qt;
using Box = test::BoxAnswerer::Box;

namespace {

std::vector<DriveInfo> RootOnly()
{
    return {DriveInfo{"/", "/"}};
}

const char* const kButtons[] = {"cmdInstall", "cmdLaunch", "cmdAide", "cmdQuit"};

// The program as it runs, on the drives a test gives it.
struct Program {
    explicit Program(std::vector<DriveInfo> drives, int = 0)
        : boxes([this] {
            const FrmZandrelWindow* window = test::TopLevel<FrmZandrelWindow>("frmZandrel");
            return forms && window && window->isVisible();
        })
        , forms(std::make_unique<QtForms>(ui, std::move(drives)))
    {
    }

    // Most tests run without a catalogue: the load's box is not their business.
    bool Start(bool keepBoxes = false)
    {
        forms->Start();
        if (!keepBoxes)
            boxes.boxes.clear();
        return QTest::qWaitForWindowActive(main());
    }

    FrmZandrelWindow* main() const { return test::TopLevel<FrmZandrelWindow>("frmZandrel"); }
    QComboBox* dlbDrive() const { return main()->Control<QComboBox>("dlbDrive"); }
    DirectoryListWidget* dlbRep() const { return main()->Control<DirectoryListWidget>("dlbRep"); }
    QComboBox* cboPack() const { return main()->Control<QComboBox>("cboPack"); }
    QPushButton* button(const char* name) const { return main()->Control<QPushButton>(name); }

    QListWidgetItem* Line(const QString& name) const
    {
        const auto found = dlbRep()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    void Click(QListWidgetItem* item) const
    {
        QTest::mouseClick(dlbRep()->viewport(), Qt::LeftButton, {}, dlbRep()->visualItemRect(item).center());
    }
    // As the system delivers it: a click, then the second press as a double click.
    void DoubleClick(QListWidgetItem* item) const
    {
        Click(item);
        QTest::mouseDClick(dlbRep()->viewport(), Qt::LeftButton, {}, dlbRep()->visualItemRect(item).center());
    }

    test::EndRecordingUiServices ui;
    test::BoxAnswerer boxes;
    std::unique_ptr<QtForms> forms;
};

QByteArray Catalogue(std::initializer_list<std::pair<const char*, const char*>> records)
{
    QByteArray bytes;
    for (const auto& [file, name] : records)
        bytes += QByteArray("\"") + file + "\",\"" + name + "\"\r\n";
    return bytes;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The load's message comes before the window; the window then opens
    // with an empty pack list on the working directory.
    void startUpWithoutCatalogue()
    {
        test::ScratchFolder folder;
        Program program(RootOnly());
        QVERIFY(program.Start(true));

        QCOMPARE(program.boxes.boxes.size(), 1u);
        const Box& box = program.boxes.boxes.front();
        QCOMPARE(box.text, QString("Fichier de données erroné ou absent"));
        QCOMPARE(box.title, QString("Erreur"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.buttonText, QString("OK"));
        QVERIFY2(!box.mainWindowVisible, "the box comes before the window");

        QVERIFY(program.main()->isVisible());
        QCOMPARE(program.cboPack()->count(), 0);
        QCOMPARE(program.cboPack()->currentText(), QString());
        QCOMPARE(program.dlbDrive()->currentText(), QString("/"));
        DirectoryList& rep = program.main()->dlbRep();
        QCOMPARE(rep.ListIndex(), -1);
        QCOMPARE(QString::fromStdString(rep.List(-1)), folder.Path());
        QCOMPARE(program.dlbRep()->currentItem()->text(), QFileInfo(folder.Path()).fileName());
        QVERIFY(program.dlbRep()->currentItem()->isSelected());
        QCOMPARE(QApplication::focusWidget(), program.dlbDrive());
    }

    // A named pipe would hold the start-up for ever and /dev/zero would fill
    // the memory: either as Pack.dat gives the load's box at once, then the
    // window with an empty pack list.
    void startUpWithSpecialCatalogue_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("link to /dev/zero") << false;
    }
    void startUpWithSpecialCatalogue()
    {
        QFETCH(bool, pipe);
        test::ScratchFolder folder;
        const QByteArray catalogue = QFile::encodeName(folder.Path() + "/Pack.dat");
        QVERIFY(pipe ? ::mkfifo(catalogue.constData(), 0644) == 0 : ::symlink("/dev/zero", catalogue.constData()) == 0);
        Program program(RootOnly());
        QVERIFY(program.Start(true));
        QCOMPARE(program.boxes.boxes.size(), 1u);
        QCOMPARE(program.boxes.boxes.front().text, QString("Fichier de données erroné ou absent"));
        QVERIFY2(!program.boxes.boxes.front().mainWindowVisible, "the box comes before the window");
        QVERIFY(program.main()->isVisible());
        QCOMPARE(program.cboPack()->count(), 0);
        QFile::remove(folder.Path() + "/Pack.dat");
    }

    // Names in file order, Windows-1252 read as such, none chosen.
    void startUpWithCatalogue()
    {
        test::ScratchFolder folder;
        folder.Write("Pack.dat", Catalogue({{"ete.bfa", "Pack \xC9t\xE9"}, {"f40.bfa", "Ferrari F40"}, {"f40b.bfa", "Ferrari F40"}}));
        Program program(RootOnly());
        QVERIFY(program.Start());
        QVERIFY(program.boxes.boxes.empty());
        QComboBox* packs = program.cboPack();
        QCOMPARE(packs->count(), 3);
        QCOMPARE(packs->itemText(0), QString("Pack Été"));
        QCOMPARE(packs->itemText(1), QString("Ferrari F40"));
        QCOMPARE(packs->itemText(2), QString("Ferrari F40"));
        QCOMPARE(packs->currentIndex(), -1);
        QCOMPARE(packs->currentText(), QString());
        QCOMPARE(program.forms->zandrelHandlers().strLastDrive, std::string("/"));
    }

    // The lines: ancestors with open folders, subfolders (hidden ones too)
    // with closed ones a level deeper, sorted ignoring case. A click
    // highlights, a double click opens.
    void directoryList()
    {
        test::ScratchFolder folder;
        for (const char* name : {"beta", ".wine", "Alpha"})
            folder.Make(name);
        folder.Write("file.txt", "not a folder");
        Program program({{"/", "/"}, {folder.Utf8Path() + " [ESSAI]", folder.Utf8Path()}});
        QVERIFY(program.Start());
        QCOMPARE(program.dlbDrive()->currentText(), folder.Path() + " [ESSAI]");

        QListWidget* list = program.dlbRep();
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        QCOMPARE(lines, (QStringList{folder.Path(), ".wine", "Alpha", "beta"}));
        const QImage open = FolderIcon(true).pixmap(16).toImage();
        const QImage closed = FolderIcon(false).pixmap(16).toImage();
        QVERIFY(open != closed);
        QCOMPARE(list->item(0)->icon().pixmap(16).toImage(), open);
        QCOMPARE(list->item(2)->icon().pixmap(16).toImage(), closed);
        QCOMPARE(list->item(0)->data(Qt::UserRole + 1).toInt(), 0);
        QCOMPARE(list->item(2)->data(Qt::UserRole + 1).toInt(), 1);
        QVERIFY(list->visualItemRect(list->item(2)).width() > 0);

        DirectoryList& rep = program.main()->dlbRep();
        program.Click(program.Line("Alpha"));
        QCOMPARE(rep.ListIndex(), 1);
        QCOMPARE(QString::fromStdString(rep.List(rep.ListIndex())), folder.Path() + "/Alpha");
        QCOMPARE(QString::fromStdString(rep.Path()), folder.Path());

        program.DoubleClick(program.Line("Alpha"));
        QTRY_COMPARE(QString::fromStdString(rep.Path()), folder.Path() + "/Alpha");
        QCOMPARE(rep.ListIndex(), -1);
        QCOMPARE(list->currentItem()->text(), QString("Alpha"));
        QCOMPARE(list->currentItem()->data(Qt::UserRole + 1).toInt(), 1);
        QVERIFY(program.boxes.boxes.empty());
    }

    // The lines rebuilt between a double click and its opening, which waits
    // for the view to finish with the click: the opening has only the row,
    // never the clicked line's item, which the rebuild deleted.
    void doubleClickThenRebuild()
    {
        test::ScratchFolder folder;
        folder.Make("Alpha");
        Program program({{"/", "/"}, {folder.Utf8Path(), folder.Utf8Path()}});
        QVERIFY(program.Start());
        DirectoryList& rep = program.main()->dlbRep();
        program.DoubleClick(program.Line("Alpha"));
        rep.SetPath("/");
        QTest::qWait(50);
        QVERIFY(program.main()->isVisible());
        QVERIFY(program.boxes.boxes.empty());
    }

    // A drive that has gone: one box, then the list is back on the drive
    // that worked, and the nested change has reopened that drive's current
    // directory.
    void unreadableDrive()
    {
        test::ScratchFolder folder;
        folder.Make("sub");
        const std::string here = folder.Utf8Path() + " [ESSAI]";
        const std::string gone = "/nonexistent/zandrel-gone [PARTI]";
        Program program({{"/", "/"}, {here, folder.Utf8Path()}, {gone, "/nonexistent/zandrel-gone"}});
        QVERIFY(program.Start());
        program.DoubleClick(program.Line("sub"));
        DirectoryList& rep = program.main()->dlbRep();
        QTRY_COMPARE(QString::fromStdString(rep.Path()), folder.Path() + "/sub");

        program.dlbDrive()->setFocus();
        QTest::keyClick(program.dlbDrive(), Qt::Key_Down);

        QCOMPARE(program.boxes.boxes.size(), 1u);
        const Box& box = program.boxes.boxes.front();
        QCOMPARE(box.text, QString("Ce périphérique n'est pas disponible"));
        QCOMPARE(box.title, QString("Erreur"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(program.dlbDrive()->currentText(), QString::fromStdString(here));
        QCOMPARE(program.main()->dlbDrive().Drive(), here);
        QCOMPARE(program.forms->zandrelHandlers().strLastDrive, here);
        QCOMPARE(QString::fromStdString(rep.Path()), folder.Path());
        QCOMPARE(rep.ListIndex(), -1);
        QCOMPARE(program.dlbRep()->currentItem()->text(), folder.Path());
    }

    // The remembered drive has gone too: the nested change fails the same
    // way, so the box comes twice; the list stays on the remembered drive and
    // the directory list shows what it showed.
    void rememberedDriveGoneToo()
    {
        test::ScratchFolder folder;
        auto other = std::make_unique<QTemporaryDir>();
        const std::string otherRoot = QDir(other->path()).canonicalPath().toStdString();
        const std::string gone = "/nonexistent/zandrel-gone";
        Program program({{folder.Utf8Path(), folder.Utf8Path()}, {otherRoot, otherRoot}, {gone, gone}});
        QVERIFY(program.Start());
        program.dlbDrive()->setFocus();
        QTest::keyClick(program.dlbDrive(), Qt::Key_Down);
        QCOMPARE(program.forms->zandrelHandlers().strLastDrive, otherRoot);
        other.reset();

        QTest::keyClick(program.dlbDrive(), Qt::Key_Down);
        QCOMPARE(program.boxes.boxes.size(), 2u);
        for (const Box& box : program.boxes.boxes)
            QCOMPARE(box.text, QString("Ce périphérique n'est pas disponible"));
        QCOMPARE(program.dlbDrive()->currentText(), QString::fromStdString(otherRoot));
        QCOMPARE(program.forms->zandrelHandlers().strLastDrive, otherRoot);
        QCOMPARE(program.main()->dlbRep().Path(), otherRoot);
    }

    // Picking the drive that is current raises nothing: the directory list
    // stays where the user took it.
    void alreadyCurrentDrive()
    {
        test::ScratchFolder folder;
        folder.Make("sub");
        Program program({{"/", "/"}, {folder.Utf8Path(), folder.Utf8Path()}});
        QVERIFY(program.Start());
        program.DoubleClick(program.Line("sub"));
        DirectoryList& rep = program.main()->dlbRep();
        QTRY_COMPARE(QString::fromStdString(rep.Path()), folder.Path() + "/sub");

        emit program.dlbDrive()->activated(program.dlbDrive()->currentIndex());
        QVERIFY(program.boxes.boxes.empty());
        QCOMPARE(QString::fromStdString(rep.Path()), folder.Path() + "/sub");
        QCOMPARE(program.dlbDrive()->currentText(), folder.Path());
    }

    // Another readable drive: its current directory (its root, the working
    // directory being elsewhere) is opened, highlighted and remembered.
    void readableDrive()
    {
        test::ScratchFolder folder;
        QTemporaryDir other;
        const std::string otherRoot = QDir(other.path()).canonicalPath().toStdString();
        Program program({{folder.Utf8Path(), folder.Utf8Path()}, {otherRoot + " [AUTRE]", otherRoot}});
        QVERIFY(program.Start());
        program.dlbDrive()->setFocus();
        QTest::keyClick(program.dlbDrive(), Qt::Key_Down);
        QVERIFY(program.boxes.boxes.empty());
        DirectoryList& rep = program.main()->dlbRep();
        QCOMPARE(rep.Path(), otherRoot);
        QCOMPARE(rep.ListIndex(), -1);
        QCOMPARE(program.forms->zandrelHandlers().strLastDrive, otherRoot + " [AUTRE]");
        QCOMPARE(program.dlbRep()->currentItem()->text(), QString::fromStdString(otherRoot));
    }

    // Nothing can be typed into the pack's field; keys that type nothing
    // keep their effect.
    void typingChangesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << 0 << 0 << "xyz";
        QTest::newRow("accented") << 0 << 0 << "é";
        QTest::newRow("blank") << int(Qt::Key_Space) << 0 << "";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "";
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "";
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "";
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "";
    }

    void typingChangesNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        test::ScratchFolder folder;
        folder.Write("Pack.dat", Catalogue({{"a.bfa", "Alpha"}, {"b.bfa", "Bravo"}}));
        Program program(RootOnly());
        QVERIFY(program.Start());
        QApplication::clipboard()->setText("collé");
        QComboBox* packs = program.cboPack();
        packs->setFocus();
        QTest::keyClick(packs, Qt::Key_Down);
        QCOMPARE(packs->currentText(), QString("Alpha"));
        packs->lineEdit()->setCursorPosition(3);

        if (!typed.isEmpty()) {
            for (const QChar c : typed) {
                // As a keyboard sends it: a key with the character it types.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(QApplication::focusWidget(), &press);
            }
        } else {
            QTest::keyClick(packs, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(packs->currentText(), QString("Alpha"));
        QCOMPARE(packs->count(), 2);
        QVERIFY(program.boxes.boxes.empty());
    }

    void arrowsStepThroughPacks()
    {
        test::ScratchFolder folder;
        folder.Write("Pack.dat", Catalogue({{"a.bfa", "Alpha"}, {"b.bfa", "Bravo"}, {"c.bfa", "Charlie"}}));
        Program program(RootOnly());
        QVERIFY(program.Start());
        QComboBox* packs = program.cboPack();
        packs->setFocus();
        QTest::keyClick(packs, Qt::Key_Down);
        QTest::keyClick(packs, Qt::Key_Down);
        QCOMPARE(packs->currentText(), QString("Bravo"));
        QTest::keyClick(packs, Qt::Key_Down);
        QTest::keyClick(packs, Qt::Key_Up);
        QCOMPARE(packs->currentText(), QString("Bravo"));
        QCOMPARE(program.main()->cboPackText(), std::string("Bravo"));
    }

    // The open list is as wide as its widest name in the list's font, on
    // the screen: with too little room right of the field it moves left,
    // and only a name wider than the screen is cut. The field keeps its
    // size. The 70-character cases save a picture of the open list (the
    // test runs at scale 1 and at QT_SCALE_FACTOR=2).
    void openListShowsWholeNames_data()
    {
        QTest::addColumn<QByteArray>("widest");
        QTest::addColumn<bool>("atRightEdge");
        QTest::addColumn<bool>("whole");
        const QByteArray seventy("Championnat britannique des voitures de tourisme 1998, \xE9" "curies priv\xE9" "es");
        QTest::newRow("a 70-character name, window at the left") << seventy << false << true;
        QTest::newRow("a 70-character name, window at the right") << seventy << true << true;
        QTest::newRow("a name about as wide as the field") << QByteArray("Pack de voitures n\xB0 0000001") << false << true;
        QTest::newRow("a name wider than the screen") << QByteArray(400, 'W') << true << false;
    }

    void openListShowsWholeNames()
    {
        QFETCH(QByteArray, widest);
        QFETCH(bool, atRightEdge);
        QFETCH(bool, whole);
        test::ScratchFolder folder;
        folder.Write("Pack.dat", QByteArray("\"a.bfa\",\"Alpha\"\r\n\"w.bfa\",\"") + widest + "\"\r\n\"b.bfa\",\"Bravo\"\r\n");
        Program program(RootOnly());
        QVERIFY(program.Start());
        // Against one edge of the screen or the other, as a player may put it.
        const QRect screen = program.main()->screen()->availableGeometry();
        program.main()->move(atRightEdge ? QPoint(screen.right() + 1 - program.main()->frameGeometry().width(), screen.top())
                                         : screen.topLeft());
        QComboBox* packs = program.cboPack();
        const QRect field = packs->geometry();
        packs->showPopup();
        QWidget* popup = packs->view()->window();
        QTRY_VERIFY(popup->isVisible());

        const QString name = packs->itemText(1);
        QCOMPARE(name, QString::fromLatin1(widest));
        const int text = packs->view()->fontMetrics().horizontalAdvance(name);
        // The list's lines draw their text within the delegate's margins, and
        // cut it when its exact advance, in fractions of a pixel, is wider.
        const int margin = packs->view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, packs->view()) + 1;
        const qreal exact = QFontMetricsF(packs->view()->font(), packs->view()).horizontalAdvance(name);
        const QRect list = popup->geometry();
        const QRect viewport(packs->view()->viewport()->mapToGlobal(QPoint(0, 0)), packs->view()->viewport()->size());
        const QString where = QString("the list spans %1 to %2, the screen %3 to %4")
                                  .arg(list.left()).arg(list.right()).arg(screen.left()).arg(screen.right());
        QVERIFY2(list.right() <= screen.right() && list.left() >= screen.left(), qPrintable(where));
        if (whole) {
            QVERIFY2(viewport.width() - 2 * margin >= exact,
                qPrintable(QString("%1 px for a %2 px name between margins of %3 px; %4").arg(viewport.width()).arg(exact).arg(margin).arg(where)));
            QVERIFY(viewport.width() <= text + 40);
        } else {
            QCOMPARE(list.right(), screen.right());
            QCOMPARE(list.left(), screen.left());
        }
        QCOMPARE(packs->geometry(), field);
        QCOMPARE(field.size(), GeometryOf(*ui::frmZandrelLayout().Find("cboPack")).size());

        if (whole && name.size() == 70) {
            // The window and its open list as they stand on the screen.
            QImage shot(screen.size(), QImage::Format_RGB32);
            shot.fill(Qt::darkGray);
            QPainter painter(&shot);
            painter.drawPixmap(program.main()->geometry().topLeft() - screen.topLeft(), program.main()->grab());
            painter.drawPixmap(list.topLeft() - screen.topLeft(), popup->grab());
            painter.end();
            const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "-scale-" + qEnvironmentVariable("QT_SCALE_FACTOR") : QString();
            QVERIFY(shot.save(QString(ZANDREL_SCREENSHOT_DIR "/pack-list-open%1%2.png").arg(atRightEdge ? "-right" : "", scale)));
        }
        packs->hidePopup();
    }

    // A chosen name of any length installs: a field's default limit
    // (32,767 characters) no longer cuts it. The closed field shows the
    // name's start, and its tooltip the whole name.
    void longNamesInstall_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("32,767 characters") << 32767;
        QTest::newRow("40,000 characters") << 40000;
        QTest::newRow("70 characters") << 70;
    }

    void longNamesInstall()
    {
        QFETCH(int, length);
        QByteArray name = "D\xE9" "but du nom ";
        while (name.size() < length)
            name += "et la suite ";
        name.truncate(length - 3);
        name += "FIN";
        test::ScratchFolder folder;
        folder.Write("Pack.dat", QByteArray("\"a.bfa\",\"Alpha\"\r\n\"l.bfa\",\"") + name + "\"\r\n");
        folder.Write("Data/BFAS/l.bfa", "the long pack's cars");
        folder.Write("Data/BFAS/MainCar7.bfa", "the game's cars");
        Program program(RootOnly());
        QVERIFY(program.Start());
        QComboBox* packs = program.cboPack();
        packs->setFocus();
        QTest::keyClick(packs, Qt::Key_Down);
        QTest::keyClick(packs, Qt::Key_Down);
        const QString chosen = QString::fromLatin1(name);
        QCOMPARE(packs->currentText().size(), length);
        QCOMPARE(program.main()->cboPackText(), chosen.toStdString());
        QCOMPARE(packs->lineEdit()->cursorPosition(), 0);
        QCOMPARE(packs->toolTip(), chosen);
        // What the closed field shows: the name's first letters, in view.
        QVERIFY(packs->lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < packs->lineEdit()->width() / 2);
        if (length == 70) {
            QVERIFY(packs->lineEdit()->grab().save(ZANDREL_SCREENSHOT_DIR "/pack-field-long-name.png"));
        }

        QTest::mouseClick(program.button("cmdInstall"), Qt::LeftButton);
        QTRY_COMPARE(program.boxes.boxes.size(), 1u);
        QCOMPARE(program.boxes.boxes.front().text, "Pack " + chosen + " installé");
        QCOMPARE(folder.Read("Data/BFAS/MainCar7.bfa"), QByteArray("the long pack's cars"));
    }

    // For a screen reader each list is named by its label, whatever it
    // holds, before and after a choice; its value is the current entry.
    void listsAreNamedByTheirLabels()
    {
        test::ScratchFolder folder;
        folder.Write("Pack.dat", Catalogue({{"a.bfa", "Alpha"}, {"b.bfa", "Bravo"}}));
        Program program({DriveInfo{"/", "/"}, DriveInfo{folder.Path().toStdString(), folder.Path().toStdString()}});
        QVERIFY(program.Start());
        const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        const auto value = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value); };
        QCOMPARE(name(program.dlbDrive()), QStringLiteral("Disque d'installation :"));
        QCOMPARE(name(program.cboPack()), QStringLiteral("Pack choisi :"));
        // The working folder's drive, the scratch folder, is the current one.
        QCOMPARE(value(program.dlbDrive()), folder.Path());
        QCOMPARE(value(program.cboPack()), QString());

        program.cboPack()->setFocus();
        QTest::keyClick(program.cboPack(), Qt::Key_Down);
        QTest::keyClick(program.cboPack(), Qt::Key_Down);
        program.dlbDrive()->setCurrentIndex(0);

        QCOMPARE(name(program.dlbDrive()), QStringLiteral("Disque d'installation :"));
        QCOMPARE(name(program.cboPack()), QStringLiteral("Pack choisi :"));
        QCOMPARE(value(program.dlbDrive()), QStringLiteral("/"));
        QCOMPARE(value(program.cboPack()), QStringLiteral("Bravo"));
        QAccessibleInterface* packs = QAccessible::queryAccessibleInterface(program.cboPack());
        QCOMPARE(packs->role(), QAccessible::ComboBox);
        QVERIFY(packs->childCount() >= 1);
        QCOMPARE(packs->child(0)->object(), program.cboPack()->view());
    }

    // The open list's width is worked out once the window is painted, before
    // the list is first opened; each opening places the list in one change
    // of its geometry, and a reopening, with nothing changed, in none.
    void openListPlacedOnce()
    {
        const QByteArray wide = "Championnat britannique des voitures de tourisme 1998, \xE9" "curies priv\xE9" "es";
        QByteArray catalogue;
        for (int i = 0; i < 50; ++i)
            catalogue += "\"p" + QByteArray::number(i) + ".bfa\",\"" + (i == 30 ? wide : "Pack " + QByteArray::number(i)) + "\"\r\n";
        test::ScratchFolder folder;
        folder.Write("Pack.dat", catalogue);
        Program program(RootOnly());
        QVERIFY(program.Start());
        program.main()->move(program.main()->screen()->availableGeometry().topLeft());
        QComboBox* packs = program.cboPack();
        QAbstractItemView* list = packs->view();
        const int text = list->fontMetrics().horizontalAdvance(packs->itemText(30));
        QTRY_VERIFY2(list->minimumWidth() >= text, qPrintable(QString("%1 px before opening").arg(list->minimumWidth())));

        QWidget* popup = list->window();
        struct Resizes : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                count += event->type() == QEvent::Resize;
                return false;
            }
        } popupResizes, listResizes;
        popup->installEventFilter(&popupResizes);
        list->installEventFilter(&listResizes);
        const struct {
            const char* what;
            int most;
        } openings[] = {{"the first opening", 1}, {"a reopening", 0}, {"another reopening", 0}};
        for (const auto& opening : openings) {
            popupResizes.count = listResizes.count = 0;
            packs->showPopup();
            QTRY_VERIFY(popup->isVisible());
            QApplication::processEvents();
            QVERIFY2(popupResizes.count <= opening.most && listResizes.count <= opening.most,
                qPrintable(QString("%1: the pop-up resized %2 times, its list %3 times").arg(opening.what).arg(popupResizes.count).arg(listResizes.count)));
            QVERIFY(list->viewport()->width() >= text);
            packs->hidePopup();
            QTRY_VERIFY(!popup->isVisible());
        }
    }

    // Enter presses "&Installer" unless a button has the focus, which Enter
    // then presses.
    void enterPressesDefaultButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("drive list") << "dlbDrive" << "cmdInstall";
        QTest::newRow("directory list") << "dlbRep" << "cmdInstall";
        QTest::newRow("pack list") << "cboPack" << "cmdInstall";
        QTest::newRow("directory list, after a button had the focus") << "cmdQuit>dlbRep" << "cmdInstall";
        for (const char* button : kButtons)
            QTest::newRow(button) << button << button;
    }

    void enterPressesDefaultButton()
    {
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        test::ScratchFolder folder;
        folder.Write("Pack.dat", Catalogue({{"a.bfa", "Alpha"}}));
        Program program(RootOnly());
        QVERIFY(program.Start());
        std::map<QString, std::unique_ptr<QSignalSpy>> spies;
        for (const char* button : kButtons)
            spies[button] = std::make_unique<QSignalSpy>(program.button(button), &QPushButton::clicked);

        for (const QString& name : focus.split('>')) {
            QWidget* target = program.main()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
            target->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (const char* button : kButtons)
            QCOMPARE(spies[button]->count(), pressed == button ? 1 : 0);
    }

    // Enter in the pack list really installs the chosen pack.
    void enterInstallsChosenPack()
    {
        test::ScratchFolder folder;
        folder.Write("Pack.dat", Catalogue({{"a.bfa", "Alpha"}, {"b.bfa", "Bravo"}}));
        folder.Write("Data/BFAS/b.bfa", "bravo's cars");
        folder.Write("Data/BFAS/MainCar7.bfa", "the game's cars");
        Program program(RootOnly());
        QVERIFY(program.Start());
        QComboBox* packs = program.cboPack();
        packs->setFocus();
        QTest::keyClick(packs, Qt::Key_Down);
        QTest::keyClick(packs, Qt::Key_Down);
        QTest::keyClick(packs, Qt::Key_Return);
        QCOMPARE(program.boxes.boxes.size(), 1u);
        QCOMPARE(program.boxes.boxes.front().text, QString("Pack Bravo installé"));
        QCOMPARE(program.boxes.boxes.front().title, QString("Zandrel"));
        QCOMPARE(program.boxes.boxes.front().icon, QMessageBox::NoIcon);
        QCOMPARE(folder.Read("Data/BFAS/MainCar7.bfa"), QByteArray("bravo's cars"));
    }

    void accessKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Alt+I") << int(Qt::Key_I) << "cmdInstall";
        QTest::newRow("Alt+L") << int(Qt::Key_L) << "cmdLaunch";
        QTest::newRow("Alt+A") << int(Qt::Key_A) << "cmdAide";
        QTest::newRow("Alt+Q") << int(Qt::Key_Q) << "cmdQuit";
    }

    void accessKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, pressed);
        test::ScratchFolder folder;
        Program program(RootOnly());
        QVERIFY(program.Start());
        std::map<QString, std::unique_ptr<QSignalSpy>> spies;
        for (const char* button : kButtons)
            spies[button] = std::make_unique<QSignalSpy>(program.button(button), &QPushButton::clicked);
        // From the pack list too, where every typed character is refused.
        program.cboPack()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QTRY_COMPARE(spies[pressed]->count(), 1);
        for (const char* button : kButtons)
            QCOMPARE(spies[button]->count(), pressed == button ? 1 : 0);
    }

    // While the help window is up the main window, still visible, takes no
    // input; "OK" or closing the help window gives it back.
    void helpLocksMainWindow_data()
    {
        QTest::addColumn<bool>("closeIt");
        QTest::newRow("OK") << false;
        QTest::newRow("closing the window") << true;
    }

    void helpLocksMainWindow()
    {
        QFETCH(bool, closeIt);
        test::ScratchFolder folder;
        Program program(RootOnly());
        QVERIFY(program.Start());
        QTest::mouseClick(program.button("cmdAide"), Qt::LeftButton);
        FrmHelpWindow* help = test::TopLevel<FrmHelpWindow>("frmHelp");
        QVERIFY(help && help->isVisible());
        QVERIFY(program.main()->isVisible());
        QVERIFY(!program.main()->isEnabled());

        QTest::mouseClick(program.button("cmdQuit"), Qt::LeftButton);
        QTest::keyClick(program.main(), Qt::Key_Q, Qt::AltModifier);
        QTest::qWait(200);
        QVERIFY(!test::TopLevel<FrmAboutWindow>("frmAbout"));
        program.main()->close(); // nor can it be closed
        QVERIFY(program.main()->isVisible());

        help->move(help->pos() + QPoint(30, 20));
        const QPoint moved = help->pos();
        if (closeIt)
            help->close();
        else
            QTest::mouseClick(help->Control<QPushButton>("cmdOK"), Qt::LeftButton);
        QVERIFY(!help->isVisible());
        QVERIFY(program.main()->isEnabled());

        // The same window again, where the user left it.
        QTest::mouseClick(program.button("cmdAide"), Qt::LeftButton);
        QCOMPARE(test::TopLevel<FrmHelpWindow>("frmHelp"), help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->pos(), moved);
        QCOMPARE(program.ui.ends, 0);
    }

    // "&Quitter" and closing the main window both take the user to the exit
    // window; closing destroys the main window as well.
    void quittingShowsExitWindow_data()
    {
        QTest::addColumn<bool>("closeIt");
        QTest::newRow("Quitter") << false;
        QTest::newRow("closing the window") << true;
    }

    void quittingShowsExitWindow()
    {
        QFETCH(bool, closeIt);
        test::ScratchFolder folder;
        Program program(RootOnly());
        QVERIFY(program.Start());
        QPointer<FrmZandrelWindow> main = program.main();
        if (closeIt)
            main->close();
        else
            QTest::mouseClick(program.button("cmdQuit"), Qt::LeftButton);
        FrmAboutWindow* about = test::TopLevel<FrmAboutWindow>("frmAbout");
        QVERIFY(about && about->isVisible());
        if (closeIt)
            QTRY_VERIFY(!main);
        else
            QVERIFY(!main->isVisible());
        QCOMPARE(program.ui.ends, 0);
        QVERIFY(program.boxes.boxes.empty());
    }

    // A launch that works ends the program at once, without the exit window.
    void successfulLaunchEnds()
    {
        test::ScratchFolder folder;
        const QString game = folder.Make("Game") + "/toca2.exe";
        QVERIFY(QFile::copy(ZANDREL_TEST_GAME, game));
        QFile::setPermissions(game, QFile::permissions(game) | QFileDevice::ExeOwner);
        Program program(RootOnly());
        QVERIFY(program.Start());
        QTest::mouseClick(program.button("cmdLaunch"), Qt::LeftButton);
        QCOMPARE(program.ui.ends, 1);
        QVERIFY(program.boxes.boxes.empty());
        QVERIFY(!test::TopLevel<FrmAboutWindow>("frmAbout"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.Path() + "/Game/started.txt"), 10000);
    }

    // Each box stands over the window that is showing, and holds the whole
    // program: the main window, the help window while it is up, none before
    // the main window first shows.
    void boxesStandOverTheirWindow()
    {
        test::ScratchFolder folder;
        Program program(RootOnly());
        QVERIFY(program.Start(true));
        QCOMPARE(program.boxes.boxes.size(), 1u); // no catalogue: before the window
        QCOMPARE(program.boxes.boxes.back().parent, nullptr);
        QCOMPARE(program.boxes.boxes.back().modality, Qt::ApplicationModal);

        QTest::mouseClick(program.button("cmdInstall"), Qt::LeftButton); // no pack chosen
        QCOMPARE(program.boxes.boxes.size(), 2u);
        QCOMPARE(program.boxes.boxes.back().parent, program.main());
        QCOMPARE(program.boxes.boxes.back().modality, Qt::ApplicationModal);

        QTest::mouseClick(program.button("cmdAide"), Qt::LeftButton);
        QVERIFY(test::TopLevel<FrmHelpWindow>("frmHelp")->isVisible());
        program.forms->Dispatch([] { throw RuntimeError(errDeviceUnavailable); });
        QCOMPARE(program.boxes.boxes.size(), 3u);
        QCOMPARE(program.boxes.boxes.back().parent, test::TopLevel<FrmHelpWindow>("frmHelp"));
    }

    // A box raised while another program's window is the active one still
    // stands over the main window, and no input reaches the main window
    // until it is dismissed: a click on "&Installer" then installs nothing.
    void boxHoldsTheMainWindowWhileAnotherIsActive()
    {
        test::ScratchFolder folder;
        folder.Write("Pack.dat", Catalogue({{"a.bfa", "Alpha"}}));
        folder.Write("Data/BFAS/a.bfa", "alpha's cars");
        folder.Write("Data/BFAS/MainCar7.bfa", "the game's cars");
        Program program(RootOnly());
        QVERIFY(program.Start());
        program.cboPack()->setCurrentIndex(0);
        QWidget other;
        other.setWindowTitle("Un autre programme");
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(QApplication::activeWindow() != program.main());
        QSignalSpy installs(program.button("cmdInstall"), &QPushButton::clicked);
        bool clickReached = true;
        program.boxes.whileUp = [&](QMessageBox*) {
            folder.Write("Data/BFAS/MainCar7.bfa", "the game's cars");
            QPushButton* install = program.button("cmdInstall");
            QTest::mouseClick(program.main()->windowHandle(), Qt::LeftButton, {},
                              install->mapTo(program.main(), install->rect().center()));
            clickReached = installs.count() > 1;
        };

        QTest::mouseClick(program.button("cmdInstall"), Qt::LeftButton);

        QCOMPARE(program.boxes.boxes.size(), 1u);
        const Box& box = program.boxes.boxes.front();
        QCOMPARE(box.text, QString("Pack Alpha installé"));
        QCOMPARE(box.parent, program.main());
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY2(!clickReached, "a click reached the main window under its box");
        QCOMPARE(installs.count(), 1);
        QCOMPARE(folder.Read("Data/BFAS/MainCar7.bfa"), QByteArray("the game's cars"));
    }

    // An error no handler traps is shown, and the program carries on.
    void untrappedErrorIsShown()
    {
        test::ScratchFolder folder;
        folder.Make("gone");
        Program program(RootOnly());
        QVERIFY(program.Start());
        QListWidgetItem* line = program.Line("gone");
        QVERIFY(line);
        QVERIFY(QDir(folder.Path() + "/gone").removeRecursively());
        program.DoubleClick(line);
        QTRY_COMPARE(program.boxes.boxes.size(), 1u);
        QCOMPARE(program.boxes.boxes.front().text, QString("Périphérique non disponible"));
        QCOMPARE(program.boxes.boxes.front().icon, QMessageBox::Critical);
        QCOMPARE(program.boxes.boxes.front().title, QString("Zandrel"));
        QVERIFY(program.main()->isVisible());
        QCOMPARE(QString::fromStdString(program.main()->dlbRep().Path()), folder.Path());

        // Whatever a handler throws, not only the standard errors.
        program.forms->Dispatch([] { throw 42; });
        QCOMPARE(program.boxes.boxes.size(), 2u);
        QCOMPARE(program.boxes.boxes.back().text, QString("Erreur d'accès au chemin/fichier"));
        QCOMPARE(program.boxes.boxes.back().icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
