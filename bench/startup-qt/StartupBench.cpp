// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Start-up with a catalogue of a million records against an empty one: the
// time from creating the windows to the main window being on screen, the
// time to open the pack list's drop-down, how many names the list turned
// into text to show itself, and the peak memory of a process that starts
// once with each catalogue. Run it from a release build:
//   zandrel_startup_bench [records] [rounds]
// Targets: at most 200 ms more than the empty catalogue, at most 120 MiB.
#include "platform/Drives.h"
#include "ui/qt/FrmZandrelWindow.h"
#include "ui/qt/PackListModel.h"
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
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zandrel;

namespace {

struct Timing {
    double shownMs;
    double dropDownMs;
    std::size_t textsAtStart;
};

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
    QDir::setCurrent(folder);
    qt::QtUiServices ui;
    QElapsedTimer clock;
    clock.start();
    qt::QtForms forms(ui, ListDrives());
    forms.Start();
    qt::FrmZandrelWindow* main = dynamic_cast<qt::FrmZandrelWindow*>(&forms.frmZandrel());
    WaitFor([&] { return main->windowHandle() && main->windowHandle()->isExposed(); });
    QApplication::processEvents();
    const double shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    auto* packs = main->Control<QComboBox>("cboPack");
    const auto* model = qobject_cast<const qt::PackListModel*>(packs->model());
    const std::size_t texts = model ? model->TextsMade() : 0;
    if (packs->count() == 0)
        return {shown, 0, texts}; // an empty list has no drop-down to open
    clock.restart();
    packs->showPopup();
    WaitFor([&] { return packs->view()->isVisible(); });
    QApplication::processEvents();
    const double dropDown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    packs->hidePopup();
    return {shown, dropDown, texts};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Peak memory, in MiB, of this program started again to show the main window
// once with the catalogue of folder.
double PeakMiB(const char* self, const QString& folder)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const QByteArray path = folder.toLocal8Bit();
        ::execl(self, self, "--once", path.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        Run(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir empty, big;
    QFile(empty.filePath("Pack.dat")).open(QIODevice::WriteOnly);
    {
        QFile file(big.filePath("Pack.dat"));
        file.open(QIODevice::WriteOnly);
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(records) * 40);
        for (long i = 0; i < records; ++i)
            bytes += "\"pack" + QByteArray::number(i) + ".bfa\",\"Voiture n\xB0 " + QByteArray::number(i) + " \xE9t\xE9\"\r\n";
        file.write(bytes);
        std::printf("catalogue: %ld records, %.1f MB\n", records, static_cast<double>(bytes.size()) / 1e6);
    }

    Run(empty.path()); // warms the font and style caches for both
    std::vector<double> emptyShown, bigShown, bigDrop;
    std::size_t texts = 0;
    for (int i = 0; i < rounds; ++i) {
        const Timing e = Run(empty.path());
        const Timing b = Run(big.path());
        emptyShown.push_back(e.shownMs);
        bigShown.push_back(b.shownMs);
        bigDrop.push_back(b.dropDownMs);
        texts = std::max(texts, b.textsAtStart);
    }
    const double difference = Median(bigShown) - Median(emptyShown);
    const double emptyPeak = PeakMiB(argv[0], empty.path());
    const double bigPeak = PeakMiB(argv[0], big.path());
    std::printf("platform: %s, %d rounds, medians\n", qPrintable(QGuiApplication::platformName()), rounds);
    std::printf("main window shown, empty catalogue:      %8.1f ms\n", Median(emptyShown));
    std::printf("main window shown, %7ld records:      %8.1f ms\n", records, Median(bigShown));
    std::printf("difference:                              %8.1f ms (target: at most 200 ms)\n", difference);
    std::printf("drop-down opened, %7ld records:       %8.1f ms\n", records, Median(bigDrop));
    std::printf("names made into text to show the window: %zu of %ld\n", texts, records);
    std::printf("peak memory, empty catalogue:            %8.1f MiB\n", emptyPeak);
    std::printf("peak memory, %7ld records:            %8.1f MiB (target: at most 120 MiB)\n", records, bigPeak);
    QDir::setCurrent(QDir::tempPath());
    const bool met = difference <= 200.0 && bigPeak > 0 && bigPeak <= 120.0;
    std::printf("%s\n", met ? "targets met" : "TARGET MISSED");
    return met ? 0 : 1;
}
