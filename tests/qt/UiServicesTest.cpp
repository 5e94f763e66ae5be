// The Qt run-time services: the two box styles with their titles, and
// window activation where there is no X11 display.
#include "QtTestSupport.h"

#include "platform/RuntimeError.h"
#include "platform/qt/QtUiServices.h"

#include <QtTest>

#include <optional>

using namespace zandrel;
using namespace zandrel::qt;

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

    // No X11, no window to find: error 5, whose text the launch looks for.
    void activationWithoutX11()
    {
        QtUiServices services;
        try {
            services.AppActivate(static_cast<TaskId>(QCoreApplication::applicationPid()));
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.Number(), 5);
            QCOMPARE(QString::fromStdString(e.Text()), QString("Argument ou appel de procédure incorrect"));
        }
    }
};

QTEST_MAIN(UiServicesTest)
#include "UiServicesTest.moc"
