// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The Qt run-time services: the two box styles with their titles, and
// window activation where there is no X11 display.
#include "QtTestSupport.h"

#include "platform/RuntimeError.h"
#include "ui/qt/QtUiServices.h"

#include <QCloseEvent>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace zandrel;
using namespace zandrel::qt;

namespace {

// A window whose unload handler leaves a trace.
class TracedWindow : public QWidget {
public:
    explicit TracedWindow(QString trace) : trace_(std::move(trace)) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QFile file(trace_);
        file.open(QIODevice::WriteOnly);
        event->accept();
    }

private:
    QString trace_;
};

// The child process of endsAtOnce: a window up, then the end.
int EndingChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    TracedWindow window(QString::fromLocal8Bit(argv[2]));
    window.show();
    QTimer::singleShot(0, [] {
        std::printf("ending\n");
        QtUiServices().End();
    });
    QApplication::exec();
    std::printf("still running\n");
    return 3;
}

} // namespace

class UiServicesTest : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::newRow("style 0, no title") << 0 << false << int(QMessageBox::NoIcon) << "Zandrel";
        QTest::newRow("style 0, Erreur") << 0 << true << int(QMessageBox::NoIcon) << "Erreur";
        QTest::newRow("style 16, no title") << 16 << false << int(QMessageBox::Critical) << "Zandrel";
        QTest::newRow("style 16, Erreur") << 16 << true << int(QMessageBox::Critical) << "Erreur";
    }

    void messageBox()
    {
        QFETCH(int, style);
        QFETCH(bool, titled);
        QFETCH(int, icon);
        QFETCH(QString, title);
        test::BoxAnswerer answerer;
        QtUiServices services;
        services.MsgBox("Pack Été installé", style, titled ? std::optional<std::string_view>("Erreur") : std::nullopt);
        QCOMPARE(answerer.boxes.size(), 1u);
        const auto& box = answerer.boxes.front();
        QCOMPARE(box.text, QString("Pack Été installé"));
        QCOMPARE(box.title, title);
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.buttonText, QString("OK"));
    }

    void endsAtOnce();

    // No X11, no window to find: error 5, whose text the launch looks for.
    void activationWithoutX11()
    {
        QtUiServices services;
        try {
            services.AppActivate(static_cast<TaskId>(QCoreApplication::applicationPid()));
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.Number(), 5);
            QCOMPARE(QString::fromUtf8(e.Text()), QString("Argument ou appel de procédure incorrect"));
        }
    }
};

// The end leaves at once with status 0, running no window's close handler
// and nothing after it; a real process shows it.
void UiServicesTest::endsAtOnce()
{
    QTemporaryDir dir;
    const QString trace = dir.filePath("unloaded");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--ending-child", trace});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("ending\n"));
    QVERIFY(!QFile::exists(trace));
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--ending-child") == 0)
        return EndingChild(argc, argv);
    QApplication app(argc, argv);
    UiServicesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "UiServicesTest.moc"
