// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The first start's folder dialog: where it opens, in French down to its
// buttons, what choosing and cancelling give back.
#include "app/qt/GameFolderDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace zandrel::start;

namespace {

// What the user saw in the dialog before pressing one of its buttons.
struct Seen {
    bool shown = false;
    QString title;
    QString directory;
    QString choose;
    QString cancel;
};

// Waits for the dialog, notes it, then presses Choose (or Cancel) as the
// user would.
void AnswerDialog(Seen& seen, bool accept)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
        QTimer::singleShot(10, [&seen, accept] { AnswerDialog(seen, accept); });
        return;
    }
    seen.shown = true;
    seen.title = dialog->windowTitle();
    seen.directory = dialog->directory().absolutePath();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QPushButton* choose = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
    seen.choose = choose ? choose->text() : QString();
    seen.cancel = cancel ? cancel->text() : QString();
    if (accept && choose)
        QTest::mouseClick(choose, Qt::LeftButton);
    else if (!accept && cancel)
        QTest::mouseClick(cancel, Qt::LeftButton);
    else
        dialog->reject();
}

} // namespace

class GameFolderDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QString home_;

    void MakeFolders(const QStringList& folders)
    {
        for (const QString& f : folders)
            QVERIFY(QDir().mkpath(home_ + "/" + f));
    }

private slots:
    void init()
    {
        home_ = QFileInfo(scratch_.path()).canonicalFilePath() + "/" + QTest::currentTestFunction() + "-" +
            QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(home_));
        qputenv("HOME", QFile::encodeName(home_));
        qunsetenv("WINEPREFIX");
    }

    // The usual place of the game, by the prefix Wine would use.
    void usualFolder_data()
    {
        QTest::addColumn<QStringList>("folders");  // made under the home folder
        QTest::addColumn<QString>("prefix");       // WINEPREFIX under the home folder, empty: unset
        QTest::addColumn<QString>("expected");     // under the home folder, "" for the home itself
        QTest::newRow("no prefix") << QStringList{} << "" << "";
        QTest::newRow("~/.wine without the game") << QStringList{".wine/drive_c/Program Files"} << "" << "";
        QTest::newRow("~/.wine") << QStringList{".wine/drive_c/Program Files/Codemasters/Toca2"} << ""
                                 << ".wine/drive_c/Program Files/Codemasters/Toca2";
        QTest::newRow("Program Files (x86)") << QStringList{".wine/drive_c/Program Files (x86)/Codemasters/TOCA 2"}
                                             << "" << ".wine/drive_c/Program Files (x86)/Codemasters/TOCA 2";
        QTest::newRow("Codemasters in capitals") << QStringList{".wine/drive_c/Program Files/CODEMASTERS/Toca2"}
                                                 << "" << ".wine/drive_c/Program Files/CODEMASTERS/Toca2";
        QTest::newRow("TOCA before the other games")
            << QStringList{".wine/drive_c/Program Files/Codemasters/Colin McRae", ".wine/drive_c/Program Files/Codemasters/Toca2"}
            << "" << ".wine/drive_c/Program Files/Codemasters/Toca2";
        QTest::newRow("another game only") << QStringList{".wine/drive_c/Program Files/Codemasters/Colin McRae"}
                                           << "" << ".wine/drive_c/Program Files/Codemasters/Colin McRae";
        QTest::newRow("WINEPREFIX before ~/.wine")
            << QStringList{".wine/drive_c/Program Files/Codemasters/Toca2", ".wine-toca2/drive_c/Program Files/Codemasters/Toca2"}
            << ".wine-toca2" << ".wine-toca2/drive_c/Program Files/Codemasters/Toca2";
        QTest::newRow("WINEPREFIX without the game, ~/.wine with it")
            << QStringList{".wine/drive_c/Program Files/Codemasters/Toca2", ".wine-vide/drive_c"} << ".wine-vide"
            << ".wine/drive_c/Program Files/Codemasters/Toca2";
    }

    void usualFolder()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        MakeFolders(folders);
        if (!prefix.isEmpty())
            qputenv("WINEPREFIX", QFile::encodeName(home_ + "/" + prefix));
        QCOMPARE(UsualGameFolder(), expected.isEmpty() ? home_ : home_ + "/" + expected);
    }

    // Choosing gives the folder the dialog opened on; the dialog's own
    // texts are French, and the translation goes with the dialog.
    void chooseOrCancel_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Choisir") << true;
        QTest::newRow("Annuler") << false;
    }

    void chooseOrCancel()
    {
        QFETCH(bool, accept);
        const QString game = ".wine/drive_c/Program Files/Codemasters/Toca2";
        MakeFolders({game + "/Data/BFAS", game + "/Game"});
        Seen seen;
        QTimer::singleShot(0, [&seen, accept] { AnswerDialog(seen, accept); });

        const std::optional<QString> chosen = ChooseGameFolder();

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Choisir le dossier du jeu"));
        QCOMPARE(seen.directory, home_ + "/" + game);
        QCOMPARE(seen.choose, QStringLiteral("&Choisir"));
        QCOMPARE(seen.cancel, QStringLiteral("Annuler"));
        if (accept) {
            QVERIFY(chosen.has_value());
            QCOMPARE(QFileInfo(*chosen).canonicalFilePath(), home_ + "/" + game);
        } else {
            QVERIFY(!chosen.has_value());
        }
        // The windows that follow get no translation the program did not have.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Choose"), QStringLiteral("&Choose"));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(GameFolderDialogTest)
#include "GameFolderDialogTest.moc"
