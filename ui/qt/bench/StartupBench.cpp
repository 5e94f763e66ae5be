// Start-up with a catalogue of a million records against an empty one: the
// time from creating the windows to the main window being on screen, and the
// time to open the pack list's drop-down. Run it from a release build:
//   zandrel_startup_bench [records] [rounds]
#include "platform/Drives.h"
#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/QtForms.h"
#include "ui/qt/QtUiServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zandrel;

namespace {

// Both times are in milliseconds and come from one run; dropDownMs is 0 when the pack list was
// empty.
struct Timing {
    double shownMs;
    double dropDownMs;
};

// Polls the condition between short turns of the event loop, so that the events which make it true
// are delivered. After 60 seconds it gives up and returns false.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 60000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

Timing Run(const QString& folder)
{
    // The folder reaches the run only as the current directory, so it is set before the forms are
    // built.
    QDir::setCurrent(folder);
    qt::QtUiServices ui;
    QElapsedTimer clock;
    // Started after the services are made: listing the drives and building the windows are timed,
    // constructing ui is not.
    clock.start();
    qt::QtForms forms(ui, ListDrives());
    forms.Start();
    qt::FrmZandrelWindow* main = forms.mainWindow();
    // windowHandle() is null until the native window exists, hence the test before isExposed().
    WaitFor([&] { return main->windowHandle() && main->windowHandle()->isExposed(); });
    QApplication::processEvents();
    const double shown = clock.nsecsElapsed() / 1e6;

    auto* packs = main->Control<QComboBox>("cboPack");
    if (packs->count() == 0)
        return {shown, 0}; // an empty list has no drop-down to open
    clock.restart();
    packs->showPopup();
    WaitFor([&] { return packs->view()->isVisible(); });
    QApplication::processEvents();
    const double dropDown = clock.nsecsElapsed() / 1e6;
    packs->hidePopup();
    return {shown, dropDown};
}

double Median(std::vector<double> values)
{
    // Sorts its own copy. Five values give index 2, the middle one; four also give index 2, the
    // upper of the middle pair. At least one value is needed.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir empty, big;
    QFile(empty.filePath("Pack.dat")).open(QIODevice::WriteOnly);
    {
        // The inner block closes the file, and so flushes it, before a run can read it.
        QFile file(big.filePath("Pack.dat"));
        file.open(QIODevice::WriteOnly);
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(records) * 40);
        // Record 7 is "pack7.bfa","Voiture n° 7 été", with each accented character a single
        // Latin-1 byte, not UTF-8.
        for (long i = 0; i < records; ++i)
            bytes += "\"pack" + QByteArray::number(i) + ".bfa\",\"Voiture n\xB0 " + QByteArray::number(i) + " \xE9t\xE9\"\r\n";
        file.write(bytes);
        std::printf("catalogue: %ld records, %.1f MB\n", records, bytes.size() / 1e6);
    }

    Run(empty.path()); // warms the font and style caches for both
    std::vector<double> emptyShown, bigShown, bigDrop;
    // Empty and full runs alternate, so a machine that slows down midway affects both medians.
    for (int i = 0; i < rounds; ++i) {
        const Timing e = Run(empty.path());
        const Timing b = Run(big.path());
        emptyShown.push_back(e.shownMs);
        bigShown.push_back(b.shownMs);
        bigDrop.push_back(b.dropDownMs);
    }
    const double difference = Median(bigShown) - Median(emptyShown);
    std::printf("platform: %s, %d rounds, medians\n", qPrintable(QGuiApplication::platformName()), rounds);
    std::printf("main window shown, empty catalogue:      %8.1f ms\n", Median(emptyShown));
    std::printf("main window shown, %7ld records:      %8.1f ms\n", records, Median(bigShown));
    std::printf("difference:                              %8.1f ms (allowed: 1000 ms)\n", difference);
    std::printf("drop-down opened, %7ld records:       %8.1f ms\n", records, Median(bigDrop));
    // Steps out of the temporary folders before their destructors remove them: Windows will not
    // delete a process's current directory.
    QDir::setCurrent(QDir::tempPath());
    // Only the difference between the medians decides the exit code; the drop-down time is just
    // printed.
    return difference <= 1000.0 ? 0 : 1;
}
