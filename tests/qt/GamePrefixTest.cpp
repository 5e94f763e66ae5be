// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// "Lancer le jeu" with a 32-bit Windows game installed in a 32-bit Wine
// prefix: the game runs in its own prefix when WINEPREFIX is unset, and in
// the user's when it is set. Real Wine, real prefixes made here; slow.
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

    // Presses "Lancer le jeu" in the game folder, as the user would, and
    // gives back the prefix in which the game wrote its record.
    QString Launch()
    {
        QFile::remove(gamePrefix_ + "/" + kRecord);
        QFile::remove(otherPrefix_ + "/" + kRecord);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(game_);
        test::EndRecordingUiServices ui;
        test::BoxAnswerer boxes;
        auto forms = std::make_unique<QtForms>(ui, std::vector<DriveInfo>{DriveInfo{"/", "/"}});
        forms->Start();
        boxes.boxes.clear(); // no Pack.dat here: the load's box is not this test's business
        QTest::mouseClick(forms->mainWindow()->Control<QPushButton>("cmdLaunch"), Qt::LeftButton);
        QDir::setCurrent(previous);
        if (ui.ends != 1 || !boxes.boxes.empty()) {
            qWarning("the launch did not end the program (%d ends, %d boxes)", ui.ends, int(boxes.boxes.size()));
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

    void setIsKept()
    {
        qputenv("WINEPREFIX", QFile::encodeName(otherPrefix_));
        QCOMPARE(Launch(), otherPrefix_);
        // From the other prefix the game lies outside drive C:.
        QVERIFY2(!ReadAll(otherPrefix_ + "/" + kRecord).startsWith("C:"), ReadAll(otherPrefix_ + "/" + kRecord).constData());
        QVERIFY(ReadAll(otherPrefix_ + "/" + kRecord).endsWith("|32"));
        qunsetenv("WINEPREFIX");
    }
};

QTEST_MAIN(GamePrefixTest)
#include "GamePrefixTest.moc"
