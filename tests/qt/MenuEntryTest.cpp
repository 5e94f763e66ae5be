// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The per-game menu entries against folders with awkward names: each entry
// is valid for desktop-file-validate, and GLib's own launcher (gio launch)
// starts the program in exactly that folder with exactly that argument.
#include "MissingTool.h"
#include "app/qt/CommandLine.h"
#include "app/qt/MenuEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using namespace zandrel::start;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class MenuEntryTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QString root_;

private slots:
    void initTestCase()
    {
        root_ = QFileInfo(scratch_.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_ + "/data"));
    }

    // The escapes as the Desktop Entry format writes them.
    void escapes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain argument") << "exec" << QByteArray("zandrel") << QByteArray("zandrel");
        QTest::newRow("blank quotes") << "exec" << QByteArray("Mon jeu") << QByteArray("\"Mon jeu\"");
        QTest::newRow("percent doubled") << "exec" << QByteArray("50%") << QByteArray("50%%");
        QTest::newRow("percent in quotes") << "exec" << QByteArray("50 %f") << QByteArray("\"50 %%f\"");
        QTest::newRow("dollar") << "exec" << QByteArray("$HOME") << QByteArray("\"\\$HOME\"");
        QTest::newRow("double quote") << "exec" << QByteArray("a\"b") << QByteArray("\"a\\\"b\"");
        QTest::newRow("backtick") << "exec" << QByteArray("`x`") << QByteArray("\"\\`x\\`\"");
        QTest::newRow("backslash") << "exec" << QByteArray("a\\b") << QByteArray("\"a\\\\b\"");
        QTest::newRow("single quote") << "exec" << QByteArray("l'a") << QByteArray("\"l'a\"");
        QTest::newRow("empty") << "exec" << QByteArray("") << QByteArray("\"\"");
        QTest::newRow("string backslash") << "string" << QByteArray("a\\b") << QByteArray("a\\\\b");
        QTest::newRow("string newline, tab, return") << "string" << QByteArray("a\nb\tc\rd")
                                                     << QByteArray("a\\nb\\tc\\rd");
        QTest::newRow("string blanks around") << "string" << QByteArray(" a b ") << QByteArray("\\sa b\\s");
        QTest::newRow("string percent and dollar") << "string" << QByteArray("%$") << QByteArray("%$");
        // The two escapes stacked, as Exec is: a literal backslash in a
        // quoted argument takes four.
        QTest::newRow("exec line backslash") << "line" << QByteArray("a\\b") << QByteArray("\"a\\\\\\\\b\"");
    }

    void escapes()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, written);
        const std::string v = value.toStdString();
        const std::string out = kind == "exec" ? QuoteExecArgument(v)
            : kind == "string"                 ? EscapeString(v)
                                               : EscapeString(QuoteExecArgument(v));
        QCOMPARE(QByteArray::fromStdString(out), written);
    }

    // Launched as a desktop would: in the folder, with it as the argument.
    void launchesInExactlyThatFolder_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("Toca2");
        QTest::newRow("blanks") << QByteArray("Mon jeu  TOCA 2");
        QTest::newRow("quotes") << QByteArray("L'ancien \"jeu\"");
        QTest::newRow("percent") << QByteArray("100 % voitures %f %%u");
        QTest::newRow("dollar") << QByteArray("$HOME et ${PATH}");
        QTest::newRow("accents") << QByteArray("Été à Noël, ça roule");
        QTest::newRow("backslashes") << QByteArray("C:\\Jeux\\\\Toca");
        QTest::newRow("shell characters") << QByteArray("`date`; rm -rf ~ & (x) | <y> * ? #z");
        QTest::newRow("blanks around") << QByteArray("  autour ");
        QTest::newRow("newline and tab") << QByteArray("Deux\nlignes\tet tab");
        QTest::newRow("equals and brackets") << QByteArray("a=b;c[fr]");
    }

    void launchesInExactlyThatFolder()
    {
        QFETCH(QByteArray, name);
        if (QStringLiteral(ZANDREL_GIO).isEmpty() || QStringLiteral(ZANDREL_DESKTOP_FILE_VALIDATE).isEmpty())
            ZANDREL_MISSING_TOOL("gio (libglib2.0-bin) and desktop-file-validate (desktop-file-utils) are needed");
        QTemporaryDir scratch;
        const QByteArray base = QFile::encodeName(QFileInfo(scratch.path()).canonicalFilePath());
        const QByteArray folder = base + "/" + name;
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        // The program the entry starts, in a folder whose name needs quoting
        // too: it records where it runs and what it was given. (No "%" in
        // it: GLib looks for the program before it reads "%%" as "%".)
        const QByteArray tools = base + "/outils $ 'de' test";
        QVERIFY(QDir().mkpath(QFile::decodeName(tools)));
        const QByteArray record = base + "/record";
        const QByteArray program = tools + "/enregistre";
        QFile script(QFile::decodeName(program));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\0' \"$(pwd -P)\" \"$@\" > \"$ZANDREL_RECORD\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString entry = QString::fromStdString(AddToMenu(folder.toStdString(), program.toStdString()));

        QProcess validate;
        validate.start(QStringLiteral(ZANDREL_DESKTOP_FILE_VALIDATE), {entry});
        QVERIFY(validate.waitForFinished(20000));
        const QByteArray complaints = validate.readAllStandardOutput() + validate.readAllStandardError();
        QVERIFY2(validate.exitCode() == 0 && !complaints.contains("error"), complaints.constData());

        QProcess launch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZANDREL_RECORD", QFile::decodeName(record));
        launch.setProcessEnvironment(environment);
        launch.setWorkingDirectory(root_);
        launch.start(QStringLiteral(ZANDREL_GIO), {"launch", entry});
        QVERIFY(launch.waitForFinished(20000));
        QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(QFile::decodeName(record)).count('\0') == 2, 10000);
        const QList<QByteArray> seen = ReadAll(QFile::decodeName(record)).split('\0');
        QCOMPARE(seen.value(0), folder);
        QCOMPARE(seen.value(1), folder);
        // Shown only while the program is there: once it is gone, GLib, as
        // the menus built on it, no longer takes the entry.
        QVERIFY(ReadAll(entry).contains("\nTryExec=" + QByteArray::fromStdString(EscapeString(program.toStdString())) + "\n"));
        QVERIFY(QFile::remove(QFile::decodeName(program)));
        QProcess gone;
        gone.setWorkingDirectory(root_);
        gone.start(QStringLiteral(ZANDREL_GIO), {"launch", entry});
        QVERIFY(gone.waitForFinished(20000));
        QVERIFY2(gone.exitCode() != 0, "gio launched an entry whose program is gone");
        QVERIFY(QFile::remove(entry));
    }

    // Two games in folders of the same name get two titles; each entry keeps
    // its own title when written again.
    void titles()
    {
        if (QStringLiteral(ZANDREL_DESKTOP_FILE_VALIDATE).isEmpty())
            QSKIP("desktop-file-validate (desktop-file-utils) is needed");
        QTemporaryDir scratch;
        const QString base = QFileInfo(scratch.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/data"));
        const auto prefix = [&](const QString& p) {
            QDir().mkpath(base + "/" + p + "/drive_c");
            QFile(base + "/" + p + "/system.reg").open(QIODevice::WriteOnly);
        };
        prefix(".wine");
        prefix(".wine-toca2");
        prefix("autre/.wine-toca2");
        const QString inPrefix = "/drive_c/Program Files/Codemasters/Toca2";
        const struct {
            QString folder;
            QByteArray title;
        } games[] = {
            {".wine" + inPrefix, "Zandrel (Toca2)"},
            {".wine-toca2" + inPrefix, "Zandrel (Toca2, .wine-toca2)"},
            {"Jeux/Toca2", "Zandrel (Toca2, Jeux)"},
            {"autre/.wine-toca2" + inPrefix, "Zandrel (Toca2, " + QFile::encodeName(base) + "/autre/.wine-toca2/drive_c/Program Files/Codemasters)"},
            {".wine" + inPrefix, "Zandrel (Toca2)"},
            {".wine-toca2" + inPrefix, "Zandrel (Toca2, .wine-toca2)"},
            {"Jeux/Colin McRae", "Zandrel (Colin McRae)"},
        };
        for (const auto& game : games) {
            const QString folder = base + "/" + game.folder;
            QVERIFY(QDir().mkpath(folder));
            const QString entry = QString::fromStdString(AddToMenu(folder.toStdString(), "zandrel"));
            const QByteArray text = ReadAll(entry);
            QVERIFY2(text.contains("\nName=" + game.title + "\n"), text.constData());
            QVERIFY(text.contains("\nName[fr]=" + game.title + "\n"));
            QProcess validate;
            validate.start(QStringLiteral(ZANDREL_DESKTOP_FILE_VALIDATE), {entry});
            QVERIFY(validate.waitForFinished(20000));
            QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
        }
        QCOMPARE(QDir(base + "/data/applications").entryList(QDir::Files).size(), 5);
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_ + "/data"));
    }

    // What an entry cannot hold is refused with a message, and nothing is
    // written.
    void unnameableFolders_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("not UTF-8") << QByteArray("Jeu \xE9t\xE9") << "n'est pas de l'UTF-8";
        QTest::newRow("control character") << QByteArray("Jeu\x01") << "caractère de contrôle";
    }

    void unnameableFolders()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, why);
        const std::string folder = (QFile::encodeName(root_) + "/" + name).toStdString();
        QString message;
        try {
            AddToMenu(folder, "zandrel");
        } catch (const StartError& e) {
            message = QString::fromUtf8(e.what());
            QCOMPARE(e.Status(), 1);
        }
        QVERIFY2(message.contains(why), qPrintable(message));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(MenuEntryPath(folder))));
    }
};

QTEST_GUILESS_MAIN(MenuEntryTest)
#include "MenuEntryTest.moc"
