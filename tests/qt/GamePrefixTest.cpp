// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// "Lancer le jeu" with a 32-bit Windows game installed in a 32-bit Wine
// prefix: the game runs in its own prefix when WINEPREFIX is unset, and in
// the user's when it is set; it starts from an accented folder whatever the
// locale; a game file Wine cannot start is told. Real Wine, real prefixes
// made here, on a virtual display where activation looks for windows; slow.
#include "MissingTool.h"
#include "QtTestSupport.h"

#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/QtForms.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace zandrel;
using namespace zandrel::qt;

namespace {

const QString kRecord = QStringLiteral("drive_c/zandrel-game-ran.txt");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class GamePrefixTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QString root_;
    QString wine_;
    QString gamePrefix_;  // holds the game
    QString otherPrefix_; // the one a user may have set
    QString game_;        // the game folder

    bool MakePrefix(const QString& prefix)
    {
        QProcess boot;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", prefix);
        env.insert("WINEARCH", "win32");
        boot.setProcessEnvironment(env);
        boot.setProcessChannelMode(QProcess::MergedChannels);
        boot.start(QFileInfo(wine_).path() + "/wineboot", {"-i"});
        if (!boot.waitForFinished(240000))
            return false;
        QProcess wait;
        wait.setProcessEnvironment(env);
        wait.start(QFileInfo(wine_).path() + "/wineserver", {"-w"});
        wait.waitForFinished(120000);
        if (!QFileInfo::exists(prefix + "/system.reg"))
            qWarning("wineboot: %s", boot.readAll().constData());
        return QFileInfo::exists(prefix + "/system.reg");
    }

    static void StopPrefix(const QString& prefix)
    {
        if (!QFileInfo::exists(prefix))
            return;
        QProcess stop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", prefix);
        stop.setProcessEnvironment(env);
        stop.start("wineserver", {"-k"});
        stop.waitForFinished(30000);
    }

    struct Outcome {
        int ends = 0;
        QStringList boxes;
    };

    // Presses "Lancer le jeu" in a game folder, as the user would.
    Outcome Press(const QString& game)
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(game);
        test::EndRecordingUiServices ui;
        // Wine's first start in a prefix can be slow: the failure told or
        // not is what is tested here, not how long the activation waits.
        ui.activationWait = std::chrono::milliseconds(30000);
        test::BoxAnswerer boxes;
        auto forms = std::make_unique<QtForms>(ui, std::vector<DriveInfo>{DriveInfo{"/", "/"}});
        forms->Start();
        boxes.boxes.clear(); // no Pack.dat here: the load's box is not this test's business
        QTest::mouseClick(test::TopLevel<FrmZandrelWindow>("frmZandrel")->Control<QPushButton>("cmdLaunch"), Qt::LeftButton);
        QDir::setCurrent(previous);
        Outcome outcome{ui.ends, {}};
        for (const auto& box : boxes.boxes)
            outcome.boxes << box.text;
        return outcome;
    }

    // Launches the game of a folder and gives back the prefix in which the
    // game wrote its record.
    QString Launch(const QString& game)
    {
        QFile::remove(gamePrefix_ + "/" + kRecord);
        QFile::remove(otherPrefix_ + "/" + kRecord);
        const Outcome outcome = Press(game);
        if (outcome.ends != 1 || !outcome.boxes.empty()) {
            qWarning("the launch did not end the program (%d ends, boxes: %s)", outcome.ends,
                qPrintable(outcome.boxes.join(", ")));
            return QString();
        }
        for (int i = 0; i < 1200; ++i) {
            for (const QString& prefix : {gamePrefix_, otherPrefix_}) {
                if (QFileInfo::exists(prefix + "/" + kRecord))
                    return prefix;
            }
            QTest::qWait(50);
        }
        return QString();
    }
    QString Launch() { return Launch(game_); }

private slots:
    void initTestCase()
    {
        if (QStringLiteral(ZANDREL_PREFIX_GAME).isEmpty())
            ZANDREL_MISSING_TOOL("the 32-bit stand-in game needs the i686 mingw-w64 compiler (g++-mingw-w64-i686-posix)");
        wine_ = QStandardPaths::findExecutable("wine");
        if (wine_.isEmpty())
            ZANDREL_MISSING_TOOL("Wine is not installed (wine, wine32:i386)");
        root_ = QFileInfo(scratch_.path()).canonicalFilePath();
        // Nothing may reach the real ~/.wine, and a launch that wrongly used
        // it shows as a prefix made here.
        QVERIFY(QDir().mkpath(root_ + "/home"));
        qputenv("HOME", QFile::encodeName(root_ + "/home"));
        qputenv("WINEDEBUG", "-all");
        qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
        qunsetenv("WINEARCH");
        qunsetenv("WINEPREFIX");
        gamePrefix_ = root_ + "/wine-toca2";
        otherPrefix_ = root_ + "/autre prefixe";
        QVERIFY2(MakePrefix(gamePrefix_), "the 32-bit prefix was not made (is wine32:i386 installed?)");
        QVERIFY(MakePrefix(otherPrefix_));
        game_ = gamePrefix_ + "/drive_c/Program Files/Codemasters/Toca2";
        QVERIFY(QDir().mkpath(game_ + "/Game"));
        QVERIFY(QFile::copy(QStringLiteral(ZANDREL_PREFIX_GAME), game_ + "/Game/toca2.exe"));
    }

    void cleanupTestCase()
    {
        StopPrefix(gamePrefix_);
        StopPrefix(otherPrefix_);
        StopPrefix(root_ + "/home/.wine");
    }

    void unsetRunsInTheGamesPrefix()
    {
        qunsetenv("WINEPREFIX");
        QCOMPARE(Launch(), gamePrefix_);
        // The 32-bit game, seen from inside its prefix on drive C:.
        QCOMPARE(ReadAll(gamePrefix_ + "/" + kRecord),
            QByteArray("C:\\Program Files\\Codemasters\\Toca2\\Game\\toca2.exe|32"));
        QVERIFY(!QFileInfo::exists(root_ + "/home/.wine"));
    }

    // A session's WINEPREFIX names some other prefix: the game still runs in
    // its own, from its drive C:.
    void theGamesPrefixWinsOverTheSessions()
    {
        qputenv("WINEPREFIX", QFile::encodeName(otherPrefix_));
        QCOMPARE(Launch(), gamePrefix_);
        QCOMPARE(ReadAll(gamePrefix_ + "/" + kRecord),
            QByteArray("C:\\Program Files\\Codemasters\\Toca2\\Game\\toca2.exe|32"));
        QVERIFY(!QFileInfo::exists(otherPrefix_ + "/" + kRecord));
        qunsetenv("WINEPREFIX");
    }

    // A game file that Wine cannot start: Wine says "Application could not be
    // started" and ends with 1 before any window is up. That is told, and
    // the program stays.
    void aGameThatIsNoProgramIsAStartFailure()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("the activation watches the game only on an X11 display");
        const QString game = gamePrefix_ + "/drive_c/Jeux/Pas un jeu";
        QVERIFY(QDir().mkpath(game + "/Game"));
        QFile file(game + "/Game/toca2.exe");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MZ, rien d'un programme");
        file.close();
        const Outcome outcome = Press(game);
        QCOMPARE(outcome.ends, 0);
        QCOMPARE(outcome.boxes, QStringList{"Répertoire mal choisi ou fichier absent"});
    }

    // With no locale at all, Wine would read the folder's accented name in
    // ASCII: the game would start from a path that does not exist.
    void anAccentedFolderStartsWithoutALocale()
    {
        const QByteArray names[] = {"LANG", "LC_ALL", "LC_CTYPE"};
        QByteArray kept[3];
        for (int i = 0; i < 3; ++i) {
            kept[i] = qgetenv(names[i].constData());
            qunsetenv(names[i].constData());
        }
        const QString game = gamePrefix_ + "/drive_c/Jeux/Été à Brands Hatch";
        QVERIFY(QDir().mkpath(game + "/Game"));
        QVERIFY(QFile::copy(QStringLiteral(ZANDREL_PREFIX_GAME), game + "/Game/toca2.exe"));
        const QString prefix = Launch(game);
        for (int i = 0; i < 3; ++i) {
            if (!kept[i].isNull())
                qputenv(names[i].constData(), kept[i]);
        }
        QCOMPARE(prefix, gamePrefix_);
        QCOMPARE(QString::fromUtf8(ReadAll(gamePrefix_ + "/" + kRecord)),
            QString("C:\\Jeux\\Été à Brands Hatch\\Game\\toca2.exe|32"));
    }
};

QTEST_MAIN(GamePrefixTest)
#include "GamePrefixTest.moc"
