// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The program's command line, through the real program: the usage and
// version texts, the refusals, the start in a named folder, and the menu
// entries it writes and removes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
    bool finished = false;
};

// The program with these arguments in `folder`, its environment changed by
// `env` ("NAME=value", or "NAME" alone to remove it). Nothing here may open
// a window: a program that tried would wait for a user and not finish.
Result RunZandrel(const QStringList& arguments, const QString& folder = QString(),
    const QStringList& env = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& e : env) {
        const qsizetype eq = e.indexOf('=');
        if (eq < 0)
            environment.remove(e);
        else
            environment.insert(e.left(eq), e.mid(eq + 1));
    }
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ZANDREL_PROGRAM), arguments);
    Result r;
    r.finished = process.waitForFinished(20000);
    if (!r.finished) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Every answer that is not the windows: status, what each stream says.
    void answersWithoutWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");   // the start of standard output
        QTest::addColumn<QString>("err");   // a part of standard error
        const QString usage = QStringLiteral("Utilisation : zandrel [DOSSIER]");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Zandrel 1.0\n" << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                        << "option inconnue : --bogus\n\n" + usage;
        QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QString() << "option inconnue : -x";
        QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << 2 << QString()
                                         << "option inconnue : -platform";
        QTest::newRow("missing folder") << QStringList{"Absent"} << 2 << QString()
                                        << "impossible d'entrer dans le dossier « Absent » : il n'existe pas";
        QTest::newRow("a file, not a folder") << QStringList{"Pack.dat"} << 2 << QString()
                                              << "« Pack.dat » : ce n'est pas un dossier";
        QTest::newRow("missing folder, after --") << QStringList{"--", "-Jeu"} << 2 << QString()
                                                  << "« -Jeu » : il n'existe pas";
        QTest::newRow("two folders") << QStringList{".", "."} << 2 << QString() << usage;
        QTest::newRow("empty folder name") << QStringList{""} << 2 << QString() << "nom de dossier vide";
        QTest::newRow("two options") << QStringList{"--help", "--version"} << 2 << QString() << usage;
        QTest::newRow("--version with a folder") << QStringList{"--version", "."} << 2 << QString() << usage;
        QTest::newRow("--choose-folder with a folder") << QStringList{"--choose-folder", "."} << 2 << QString()
                                                       << usage;
        QTest::newRow("menu entry for a missing folder") << QStringList{"--add-to-menu", "Absent"} << 2
                                                         << QString() << "« Absent » : il n'existe pas";
    }

    void answersWithoutWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir folder;
        QFile pack(folder.filePath("Pack.dat"));
        QVERIFY(pack.open(QIODevice::WriteOnly));
        pack.close();
        const QString data = folder.filePath("data");
        const Result r = RunZandrel(arguments, folder.path(), {"XDG_DATA_HOME=" + data});
        QVERIFY2(r.finished, "the program did not end by itself");
        QCOMPARE(r.status, status);
        if (out.isEmpty())
            QCOMPARE(r.out, QString());
        else
            QVERIFY2(r.out.startsWith(out), qPrintable(r.out));
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // A refused command leaves no menu entry behind.
        QVERIFY(!QFileInfo::exists(data));
    }

    // "zandrel DOSSIER" is the program started in that folder: it is there
    // before anything else happens, and stays there with its windows open.
    void startsInTheNamedFolder()
    {
        QTemporaryDir scratch;
        const QString game = scratch.filePath("Mon jeu");
        QVERIFY(QDir().mkpath(game));
        QVERIFY(QFile::link(game, scratch.filePath("lien")));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(scratch.path());
        process.start(QStringLiteral(ZANDREL_PROGRAM), {"lien"});
        QVERIFY(process.waitForStarted());
        const QString cwd = QStringLiteral("/proc/%1/cwd").arg(process.processId());
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(cwd).canonicalFilePath(), Canonical(game), 10000);
        // Still running: the windows are up, not an error.
        QVERIFY(!process.waitForFinished(1000));
        process.kill();
        process.waitForFinished();
    }

    // The entry for a folder: written once, the path printed, replaced by the
    // same folder however it is named, removed on request.
    void menuEntryOfAFolder()
    {
        QTemporaryDir scratch;
        const QString game = scratch.filePath("Toca2");
        QVERIFY(QDir().mkpath(game));
        QVERIFY(QFile::link(game, scratch.filePath("Raccourci")));
        const QString applications = scratch.filePath("data/applications");
        const QStringList env{"XDG_DATA_HOME=" + scratch.filePath("data")};

        const Result added = RunZandrel({"--add-to-menu"}, game, env);
        QCOMPARE(added.status, 0);
        QCOMPARE(added.err, QString());
        const QString entry = added.out.trimmed();
        QCOMPARE(QFileInfo(entry).path(), applications);
        QVERIFY(entry.endsWith(".desktop"));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("\nName=Zandrel (Toca2)\n"), qPrintable(text));
        QVERIFY2(text.contains("\nName[fr]=Zandrel (Toca2)\n"), qPrintable(text));
        // The folder is the program's argument, never a Path= that would stop
        // the launcher once the game has moved.
        QVERIFY2(text.contains("\nX-Zandrel-Folder=" + Canonical(game) + "\n"), qPrintable(text));
        QVERIFY2(!text.contains("\nPath="), qPrintable(text));
        QVERIFY2(text.contains("\nIcon=zandrel\n"), qPrintable(text));
        QCOMPARE(QFileInfo(entry).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
        // The folders the entry needed were made private to the user.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(scratch.filePath("data")).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        // The same folder by another name: the same entry, not a second one.
        for (const QStringList& again : {QStringList{"--add-to-menu", "Toca2/"}, QStringList{"--add-to-menu", "Raccourci"},
                 QStringList{"--add-to-menu", Canonical(game)}}) {
            const Result r = RunZandrel(again, scratch.path(), env);
            QCOMPARE(r.status, 0);
            QCOMPARE(r.out.trimmed(), entry);
            QCOMPARE(QDir(applications).entryList(QDir::Files), QStringList{QFileInfo(entry).fileName()});
        }
        // Another folder: its own entry.
        QVERIFY(QDir().mkpath(scratch.filePath("Toca2 bis")));
        const Result other = RunZandrel({"--add-to-menu", "Toca2 bis"}, scratch.path(), env);
        QCOMPARE(other.status, 0);
        QVERIFY(other.out.trimmed() != entry);
        QCOMPARE(QDir(applications).entryList(QDir::Files).size(), 2);

        const Result removed = RunZandrel({"--remove-from-menu", "Raccourci"}, scratch.path(), env);
        QCOMPARE(removed.status, 0);
        QCOMPARE(removed.out.trimmed(), entry);
        QVERIFY(!QFileInfo::exists(entry));
        const Result again = RunZandrel({"--remove-from-menu"}, game, env);
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains("aucune entrée de menu pour le dossier « " + Canonical(game) + " »"),
            qPrintable(again.err));

        // A folder that is gone can still lose its entry.
        QVERIFY(QDir(scratch.filePath("Toca2 bis")).removeRecursively());
        const Result gone = RunZandrel({"--remove-from-menu", Canonical(scratch.path()) + "/Toca2 bis"},
            scratch.path(), env);
        QCOMPARE(gone.status, 0);
        QVERIFY(QDir(applications).entryList(QDir::Files).isEmpty());
    }

    // Where the entries go: XDG_DATA_HOME when it is an absolute path, else
    // ~/.local/share, as the XDG base directory rules have it.
    void menuFolder_data()
    {
        QTest::addColumn<QString>("dataHome"); // "-": unset; "@": the scratch folder
        QTest::addColumn<QString>("expected"); // relative to the scratch folder
        QTest::newRow("XDG_DATA_HOME") << "@/données" << "données/applications";
        QTest::newRow("unset") << "-" << "home/.local/share/applications";
        QTest::newRow("empty") << "" << "home/.local/share/applications";
        QTest::newRow("relative, so ignored") << "données" << "home/.local/share/applications";
    }

    void menuFolder()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        QTemporaryDir scratch;
        const QString root = Canonical(scratch.path());
        QVERIFY(QDir().mkpath(root + "/home"));
        QStringList env{"HOME=" + root + "/home"};
        if (dataHome == "-")
            env.push_back("XDG_DATA_HOME");
        else
            env.push_back("XDG_DATA_HOME=" + QString(dataHome).replace('@', root));
        const Result r = RunZandrel({"--add-to-menu"}, root, env);
        QCOMPARE(r.status, 0);
        QCOMPARE(QFileInfo(r.out.trimmed()).path(), root + "/" + expected);
        QVERIFY(QFileInfo::exists(r.out.trimmed()));
    }

    // An entry that cannot be written is said so, with the exit status of
    // an error that is not the command line's.
    void unwritableMenuFolder()
    {
        QTemporaryDir scratch;
        QFile blocker(scratch.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        const Result r = RunZandrel({"--add-to-menu"}, scratch.path(), {"XDG_DATA_HOME=" + scratch.filePath("data")});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith("zandrel : impossible d"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
