// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The first start's folder dialog: where it opens and what its side bar
// offers, in French down to its buttons, what choosing and cancelling give
// back, and the question a folder without Pack.dat raises, answered both
// ways. Run off screen, and on a real display with a window manager.
#include "app/qt/GameFolderDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>

using namespace zandrel::start;

namespace {

// What the user saw in the dialog before pressing one of its buttons.
struct Seen {
    bool shown = false;
    QString title;
    QString directory;
    QStringList selected;
    QList<QUrl> sideBar;
    QString choose;
    QString cancel;
};

QPushButton* DialogButton(QFileDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(which) : nullptr;
}

// Runs `step` on the modal window in front as soon as there is one of type
// W, visible; polls the event loop until then.
template <class W>
void WhenShown(std::function<void(W*)> step)
{
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) {
        QTimer::singleShot(10, [step] { WhenShown<W>(step); });
        return;
    }
    step(w);
}

// Puts a folder in the dialog's name field, as a player types its path. The
// dialog's own selectFile leaves the field as it is while the field has the
// focus, which it takes back on the event loop once a box over it has gone.
void TypeFolder(QFileDialog* dialog, const QString& folder)
{
    dialog->selectFile(folder);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(folder);
}

// Presses the dialog's Choose button once the dialog has made it usable
// (it follows the selection, on the event loop). The name field's completion
// list opens once the folder's entries have loaded, and while it is open a
// click elsewhere only closes it: the player closes it first, as a test must.
void PressChoose(QFileDialog* dialog)
{
    QPushButton* choose = DialogButton(dialog, QDialogButtonBox::Open);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (!choose || !choose->isEnabled() || QApplication::activePopupWidget()) {
        QTimer::singleShot(10, dialog, [dialog] { PressChoose(dialog); });
        return;
    }
    QTest::mouseClick(choose, Qt::LeftButton);
}

// Notes the dialog, then presses Choose (or Cancel) as the user would.
void AnswerDialog(Seen& seen, bool accept)
{
    WhenShown<QFileDialog>([&seen, accept](QFileDialog* dialog) {
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.directory = dialog->directory().absolutePath();
        seen.selected = dialog->selectedFiles();
        seen.sideBar = dialog->sidebarUrls();
        QPushButton* choose = DialogButton(dialog, QDialogButtonBox::Open);
        QPushButton* cancel = DialogButton(dialog, QDialogButtonBox::Cancel);
        seen.choose = choose ? choose->text() : QString();
        seen.cancel = cancel ? cancel->text() : QString();
        if (accept && choose)
            QTest::mouseClick(choose, Qt::LeftButton);
        else if (!accept && cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            dialog->reject();
    });
}

} // namespace

class GameFolderDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QString home_;

    QString Game(const QString& relative, bool withCatalogue = true)
    {
        const QString game = home_ + "/" + relative;
        [&] {
            QVERIFY(QDir().mkpath(game + "/Data/BFAS"));
            QVERIFY(QDir().mkpath(game + "/Game"));
            QFile exe(game + "/Game/toca2.exe");
            QVERIFY(exe.open(QIODevice::WriteOnly));
            if (withCatalogue) {
                QFile catalogue(game + "/Pack.dat");
                QVERIFY(catalogue.open(QIODevice::WriteOnly));
            }
        }();
        return game;
    }

    void Prefix(const QString& relative)
    {
        QVERIFY(QDir().mkpath(home_ + "/" + relative + "/drive_c/windows"));
        QFile registry(home_ + "/" + relative + "/system.reg");
        QVERIFY(registry.open(QIODevice::WriteOnly));
        registry.write("WINE REGISTRY Version 2\n");
    }

private slots:
    void initTestCase()
    {
        // Qt's dialogs keep settings of their own: in the scratch folder,
        // never the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch_.path() + "/config"));
    }

    void init()
    {
        home_ = QFileInfo(scratch_.path()).canonicalFilePath() + "/" + QTest::currentTestFunction() + "-" +
            QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        QVERIFY(QDir().mkpath(home_));
        qputenv("HOME", QFile::encodeName(home_));
        qunsetenv("WINEPREFIX");
    }

    // The search runs in the home folder and the prefix Wine is given.
    void foundFolders()
    {
        Prefix(".wine-toca2");
        const QString hidden = Game(".wine-toca2/drive_c/Program Files/Codemasters/Toca2");
        QCOMPARE(FoundGameFolders().folders, QStringList{hidden});
        QVERIFY(!FoundGameFolders().cutShort);
        Prefix("ailleurs/prefixe");
        const QString elsewhere = Game("ailleurs/prefixe/drive_c/TOCA2");
        qputenv("WINEPREFIX", QFile::encodeName(home_ + "/ailleurs/prefixe"));
        QCOMPARE(FoundGameFolders().folders, (QStringList{elsewhere, hidden}));
    }

    // The dialog opens on the first game, selected, with every game in its
    // side bar; choosing gives that folder back. Its own texts are French,
    // and the translation goes with the dialog.
    void chooseOrCancel_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("games");
        QTest::newRow("Choisir") << true << 2;
        QTest::newRow("Annuler") << false << 2;
        QTest::newRow("nothing found, Choisir") << true << 0;
    }

    void chooseOrCancel()
    {
        QFETCH(bool, accept);
        QFETCH(int, games);
        QStringList found;
        if (games > 0) {
            Prefix(".wine-toca2");
            found << Game(".wine-toca2/drive_c/Program Files/Codemasters/Toca2")
                  << Game(".local/share/wineprefixes/autre/drive_c/Toca2");
        } else {
            QFile catalogue(home_ + "/Pack.dat");
            QVERIFY(catalogue.open(QIODevice::WriteOnly));
        }
        Seen seen;
        QTimer::singleShot(0, [&seen, accept] { AnswerDialog(seen, accept); });

        const std::optional<QString> chosen = ChooseGameFolder(found);

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Choisir le dossier du jeu"));
        QCOMPARE(seen.choose, QStringLiteral("&Choisir"));
        QCOMPARE(seen.cancel, QStringLiteral("Annuler"));
        const QString expected = games > 0 ? found.front() : home_;
        if (games > 0) {
            // Among its neighbours, and selected.
            QCOMPARE(seen.directory, QFileInfo(found.front()).absolutePath());
            QCOMPARE(seen.selected, QStringList{found.front()});
            for (const QString& game : found)
                QVERIFY2(seen.sideBar.contains(QUrl::fromLocalFile(game)), qPrintable(game));
        } else {
            QCOMPARE(seen.directory, home_);
        }
        // Qt keeps its dialogs' side bar in settings every Qt program reads:
        // the games are not left there.
        const QStringList kept =
            QSettings(QSettings::UserScope, QStringLiteral("QtProject")).value("FileDialog/shortcuts").toStringList();
        QVERIFY(!kept.isEmpty());
        for (const QString& game : found)
            QVERIFY2(!kept.contains(QUrl::fromLocalFile(game).toString()), qPrintable(kept.join(' ')));
        if (accept) {
            QVERIFY(chosen.has_value());
            QCOMPARE(QFileInfo(*chosen).canonicalFilePath(), expected);
        } else {
            QVERIFY(!chosen.has_value());
        }
        // The windows that follow get no translation the program did not have.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Choose"), QStringLiteral("&Choose"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Side-bar names: a game's folder name, and for two of the same name
    // the prefix (or the folder above) as well.
    void sideBarNames()
    {
        Prefix(".wine-toca2");
        const QString inPrefix = Game(".wine-toca2/drive_c/Program Files/Codemasters/Toca2");
        const QString plain = Game("Jeux/Toca2");
        const QString alone = Game("Jeux/Colin McRae");
        const QStringList games{inPrefix, plain, alone};
        QCOMPARE(SideBarName(inPrefix, games), QStringLiteral("Toca2 (.wine-toca2)"));
        QCOMPARE(SideBarName(plain, games), QStringLiteral("Toca2 (Jeux)"));
        QCOMPARE(SideBarName(alone, games), QStringLiteral("Colin McRae"));
        QCOMPARE(SideBarName(inPrefix, {inPrefix}), QStringLiteral("Toca2"));
    }

    // A search cut short says so in the dialog; a whole one says nothing.
    void searchCutShort_data()
    {
        QTest::addColumn<bool>("cutShort");
        QTest::newRow("cut short") << true;
        QTest::newRow("whole") << false;
    }

    void searchCutShort()
    {
        QFETCH(bool, cutShort);
        const QString game = Game("Games/Toca2");
        QString line;
        bool visible = false;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("searchCutShort"))) {
                line = label->text();
                visible = label->isVisible();
            }
            dialog->reject();
        });
        ChooseGameFolder(FoundGames{{game}, cutShort});
        QCOMPARE(line, cutShort ? QString::fromUtf8(kSearchCutShortText) : QString());
        QCOMPARE(visible, cutShort);
    }

    // A folder without Pack.dat: the player is told, over the dialog, with
    // the folder named (and, for a folder that holds the game, that it
    // does); choosing again leaves the dialog where it was, going on takes
    // the folder as it is.
    void folderWithoutCatalogue_data()
    {
        QTest::addColumn<QString>("answer"); // the button pressed, or "Escape"
        QTest::addColumn<bool>("holdsGame");
        QTest::newRow("choose again") << QString::fromUtf8(kChooseAnother) << false;
        QTest::newRow("Escape") << QStringLiteral("Escape") << false;
        QTest::newRow("go on") << QString::fromUtf8(kGoOn) << false;
        QTest::newRow("the game without its catalogue") << QString::fromUtf8(kChooseAnother) << true;
    }

    void folderWithoutCatalogue()
    {
        QFETCH(QString, answer);
        QFETCH(bool, holdsGame);
        Prefix(".wine");
        const QString game = Game(".wine/drive_c/Program Files/Codemasters/Toca2");
        const QString wrong = holdsGame ? Game(".wine/drive_c/Toca2 sans catalogue", false) : game + "/Game";
        const bool goOn = answer == QString::fromUtf8(kGoOn);

        QString boxText;
        bool boxOverDialog = false;
        bool dialogStayed = false;
        QString directoryAfter;
        // Step 1: the player picks the game's Game folder.
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            TypeFolder(dialog, wrong);
            // Step 2: the question, answered.
            WhenShown<QMessageBox>([&, dialog](QMessageBox* box) {
                boxText = box->text();
                boxOverDialog = box->parentWidget() == dialog;
                if (answer == QStringLiteral("Escape")) {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else {
                    for (QAbstractButton* b : box->buttons()) {
                        if (b->text() == answer)
                            QTest::mouseClick(b, Qt::LeftButton);
                    }
                }
                if (goOn)
                    return;
                // Step 3: back in the dialog, once the box has gone, the
                // player picks the game.
                QTimer::singleShot(0, [&, dialog] {
                    WhenShown<QFileDialog>([&, dialog](QFileDialog* again) {
                        dialogStayed = again == dialog;
                        directoryAfter = again->directory().absolutePath();
                        TypeFolder(again, game);
                        PressChoose(again);
                    });
                });
            });
            PressChoose(dialog);
        });

        const std::optional<QString> chosen = ChooseGameFolder({game});

        QVERIFY2(boxText.contains(QStringLiteral("« ") + wrong + QStringLiteral(" »")), qPrintable(boxText));
        QCOMPARE(boxText, QString::fromUtf8(holdsGame ? kNoCatalogueInGameText : kNoCatalogueText).arg(wrong));
        QVERIFY(boxOverDialog);
        QVERIFY(chosen.has_value());
        if (goOn) {
            QCOMPARE(*chosen, wrong);
        } else {
            QVERIFY(dialogStayed);
            QCOMPARE(directoryAfter, QFileInfo(wrong).absolutePath());
            QCOMPARE(*chosen, game);
        }
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(GameFolderDialogTest)
#include "GameFolderDialogTest.moc"
