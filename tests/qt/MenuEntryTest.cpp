// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The per-game menu entries against folders with awkward names: each entry
// is valid for desktop-file-validate, and GLib's own launcher (gio launch)
// starts the program with exactly that folder as argument, wherever the
// launcher runs (no Path=: a folder gone would stop the launcher). Entry
// files are written only as regular files of the program's own.
#include "MissingTool.h"
#include "app/qt/CommandLine.h"
#include "app/qt/MenuEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
        QCOMPARE(seen.value(0), QFile::encodeName(root_));
        QCOMPARE(seen.value(1), folder);
        QVERIFY(!ReadAll(entry).contains("\nPath="));
        QCOMPARE(EntryFolder(entry.toStdString()), folder.toStdString());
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
            QDir().mkpath(base + "/" + p + "/drive_c/windows");
            QFile registry(base + "/" + p + "/system.reg");
            registry.open(QIODevice::WriteOnly);
            registry.write("WINE REGISTRY Version 2\n");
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

    // Something other than a regular file at the entry's name, or at a name
    // the temporary could take: nothing is written through it, nothing
    // waits on it, and the entry's own file is refused with a message.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atEntry");
        QTest::newRow("link at the entry") << "link" << true;
        QTest::newRow("pipe at the entry") << "pipe" << true;
        QTest::newRow("link at the old temporary") << "link" << false;
        QTest::newRow("pipe at the old temporary") << "pipe" << false;
    }

    void hostileNames()
    {
        QFETCH(QString, kind);
        QFETCH(bool, atEntry);
        QTemporaryDir scratch;
        const QString base = QFileInfo(scratch.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/data"));
        const std::string folder = (QFile::encodeName(base) + "/Toca2").toStdString();
        QVERIFY(QDir().mkpath(base + "/data/applications"));
        const QString entry = QString::fromStdString(MenuEntryPath(folder));
        // The name a fixed temporary had, and another entry's, both there.
        const QString hostile = atEntry ? entry : entry + ".new";
        const QString target = base + "/cible";
        QFile original(target);
        QVERIFY(original.open(QIODevice::WriteOnly));
        original.write("ne pas toucher");
        original.close();
        if (kind == "link")
            QVERIFY(QFile::link(target, hostile));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(hostile).constData(), 0600), 0);
        const QString other = base + "/data/applications/zandrel-0000000000000000.desktop";
        QCOMPARE(::mkfifo(QFile::encodeName(other).constData(), 0600), 0);

        QString message;
        try {
            AddToMenu(folder, "zandrel");
        } catch (const StartError& e) {
            message = QString::fromUtf8(e.what());
        }

        QCOMPARE(ReadAll(target), QByteArray("ne pas toucher"));
        if (atEntry) {
            QVERIFY2(message.contains("n'est pas un fichier ordinaire"), qPrintable(message));
            QVERIFY(!RemoveFromMenu(folder));
            QVERIFY(QFileInfo(hostile).isSymLink() || !QFileInfo(hostile).isFile());
        } else {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QVERIFY(ReadAll(entry).startsWith("[Desktop Entry]\n"));
            QCOMPARE(QFileInfo(entry).permissions() & 0x7777, QFileDevice::Permissions(0x6644));
            QVERIFY(RemoveFromMenu(folder));
        }
        // Only what was there before, and nothing left aside.
        const QStringList left = QDir(base + "/data/applications").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(left.size(), 2);
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_ + "/data"));
    }

    // Without HOME (or with an empty one) the entries go to the user's real
    // home, not to "/.local/share/applications".
    void homeUnset_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("unset") << false;
        QTest::newRow("empty") << true;
    }

    void homeUnset()
    {
        QFETCH(bool, empty);
        const QByteArray home = qgetenv("HOME");
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_HOME");
        if (empty)
            qputenv("HOME", "");
        else
            qunsetenv("HOME");
        const std::string folder = ApplicationsFolder();
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", data);
        const passwd* user = ::getpwuid(::getuid());
        QVERIFY(user);
        QCOMPARE(QString::fromStdString(folder), QString::fromUtf8(user->pw_dir) + "/.local/share/applications");
    }

    // A moved game's entry is written again in place, naming the new folder;
    // from then on it is that folder's entry, and the first start finds it
    // for a game of the same name chosen elsewhere.
    void movedGame()
    {
        QTemporaryDir scratch;
        const QString base = QFileInfo(scratch.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/data"));
        const std::string old = (QFile::encodeName(base) + "/Jeux/Toca2").toStdString();
        const std::string moved = (QFile::encodeName(base) + "/Ailleurs/Toca2").toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(old)));
        const std::string entry = AddToMenu(old, "zandrel");
        QVERIFY(QDir().mkpath(base + "/Ailleurs"));
        QVERIFY(QDir().rename(QString::fromStdString(old), QString::fromStdString(moved)));

        QCOMPARE(StaleEntryFor(moved), entry);
        QCOMPARE(StaleEntryFor((QFile::encodeName(base) + "/Ailleurs/Autre").toStdString()), std::string());
        QCOMPARE(WriteMenuEntry(MenuEntryPath(old), moved, "zandrel"), entry);

        QCOMPARE(EntryFolder(entry), moved);
        QCOMPARE(MenuEntryPath(moved), entry);
        QCOMPARE(AddToMenu(moved, "zandrel"), entry);
        QVERIFY(ReadAll(QString::fromStdString(entry)).contains("\nName=Zandrel (Toca2)\n"));
        QCOMPARE(QDir(base + "/data/applications").entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(StaleEntryFor(moved), std::string());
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
