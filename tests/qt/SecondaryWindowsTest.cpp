// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The help and exit windows through their real widgets: the help window's
// Enter and Esc, and the exit window's 2.5 seconds under the busy pointer,
// after which each way of pressing "Quitter" ends the program.
#include "QtTestSupport.h"

#include "ui/qt/FrmAboutWindow.h"
#include "ui/qt/FrmHelpWindow.h"
#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/QtForms.h"

#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace zandrel;
using namespace zandrel::qt;

namespace {

struct Program {
    Program()
        : forms(std::make_unique<QtForms>(ui, std::vector<DriveInfo>{DriveInfo{"/", "/"}}))
    {
        forms->Start();
        boxes.boxes.clear(); // the load's box: no catalogue here
    }

    FrmAboutWindow* Quit()
    {
        QTest::mouseClick(test::TopLevel<FrmZandrelWindow>("frmZandrel")->Control<QPushButton>("cmdQuit"), Qt::LeftButton);
        return test::TopLevel<FrmAboutWindow>("frmAbout");
    }

    test::ScratchFolder folder;
    test::EndRecordingUiServices ui;
    test::BoxAnswerer boxes;
    std::unique_ptr<QtForms> forms;
};

enum class Press { Click, Enter, Escape };

void PressQuit(FrmAboutWindow* about, Press how)
{
    switch (how) {
    case Press::Click:
        QTest::mouseClick(about->Control<QPushButton>("cmdOK"), Qt::LeftButton);
        break;
    case Press::Enter:
        QTest::keyClick(about, Qt::Key_Return);
        break;
    case Press::Escape:
        QTest::keyClick(about, Qt::Key_Escape);
        break;
    }
}

bool BusyPointer(const QWidget* w)
{
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::WaitCursor;
}

} // namespace

Q_DECLARE_METATYPE(Press)

class SecondaryWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Enter presses "OK"; the help window has no cancel button, so Esc
    // leaves everything as it is.
    void helpWindowKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    }

    void helpWindowKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        Program program;
        QTest::mouseClick(test::TopLevel<FrmZandrelWindow>("frmZandrel")->Control<QPushButton>("cmdAide"), Qt::LeftButton);
        FrmHelpWindow* help = test::TopLevel<FrmHelpWindow>("frmHelp");
        QVERIFY(QTest::qWaitForWindowActive(help));
        QCOMPARE(QApplication::focusWidget(), help->Control<QPushButton>("cmdOK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(help->isVisible(), !closes);
        QCOMPARE(test::TopLevel<FrmZandrelWindow>("frmZandrel")->isEnabled(), closes);
    }

    // For its first 2.5 seconds the window shows the busy pointer and
    // "Quitter" answers neither a click nor Enter nor Esc; after the one
    // tick, each of them ends the program.
    void exitWindowWaitsThenEnds_data()
    {
        QTest::addColumn<Press>("how");
        QTest::newRow("click") << Press::Click;
        QTest::newRow("Enter") << Press::Enter;
        QTest::newRow("Esc") << Press::Escape;
    }

    void exitWindowWaitsThenEnds()
    {
        QFETCH(Press, how);
        Program program;
        QElapsedTimer sinceQuit; // the window is created after this starts
        sinceQuit.start();
        FrmAboutWindow* about = program.Quit();
        QVERIFY(about && QTest::qWaitForWindowActive(about));
        auto* ok = about->Control<QPushButton>("cmdOK");
        auto* timer = about->findChild<QTimer*>("Timer1");
        QVERIFY(BusyPointer(about));
        QVERIFY(!ok->isEnabled());
        QVERIFY(timer->isActive());

        PressQuit(about, how);
        QCOMPARE(program.ui.ends, 0);
        // Once more late in the wait, if the machine left time for it.
        QTest::qWait(2000);
        if (sinceQuit.elapsed() < 2400) {
            PressQuit(about, how);
            QCOMPARE(program.ui.ends, 0);
            QVERIFY(BusyPointer(about));
        }

        while (!ok->isEnabled() && sinceQuit.elapsed() < 20000)
            QTest::qWait(2);
        QVERIFY(ok->isEnabled());
        QVERIFY2(sinceQuit.elapsed() >= 2500, "the button woke up early");
        QVERIFY(!BusyPointer(about));
        QCOMPARE(about->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!timer->isActive());
        PressQuit(about, how);
        QCOMPARE(program.ui.ends, 1);
        QVERIFY(program.boxes.boxes.empty());
    }

    // The tick comes once: the window stays ready.
    void exitWindowTicksOnce()
    {
        Program program;
        FrmAboutWindow* about = program.Quit();
        auto* ok = about->Control<QPushButton>("cmdOK");
        QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 20000);
        QTest::qWait(2700);
        QVERIFY(ok->isEnabled());
        QVERIFY(!BusyPointer(about));
        QCOMPARE(program.ui.ends, 0);
    }

    // The program never runs on without a window: closing the exit window
    // ends it, even while "Quitter" is still asleep, and also after the main
    // window was closed.
    void closingExitWindowEnds_data()
    {
        QTest::addColumn<bool>("mainClosed");
        QTest::newRow("after Quitter") << false;
        QTest::newRow("after closing the main window") << true;
    }

    void closingExitWindowEnds()
    {
        QFETCH(bool, mainClosed);
        Program program;
        if (mainClosed)
            test::TopLevel<FrmZandrelWindow>("frmZandrel")->close();
        else
            program.Quit();
        FrmAboutWindow* about = test::TopLevel<FrmAboutWindow>("frmAbout");
        QVERIFY(about && about->isVisible());
        about->close();
        QCOMPARE(program.ui.ends, 1);
    }
};

QTEST_MAIN(SecondaryWindowsTest)
#include "SecondaryWindowsTest.moc"
