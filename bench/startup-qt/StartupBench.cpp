// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// The Linux program's windows against a floor written for the purpose, in
// the same run: a bare window holding an editable combo box over a lazy
// list model that keeps the catalogue's bytes and a 4-byte offset a name
// (LazyFloor.h). Measured, each as a median of the rounds, the two taking
// turns, each start in a process of its own:
//   - start-up, from starting the process to the main window painted, with
//     1,000 records and with an empty catalogue;
//   - with 1,000,000 records, the first opening of the pack list and the
//     openings after it, and the process's peak memory.
// Run it from a release build:
//   zandrel_startup_bench [rounds]        (at least 11)
// Targets: start-up with 1,000 records at most 1.1 times the floor's, the first opening at
// most 1.1 times the floor's, a reopening at most 3 ms, the peak memory at
// most 1.1 times the floor's.
#include "LazyFloor.h"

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
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zandrel;

namespace {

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

double Ms(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Opens the list and waits until it is on screen; the time it took.
double Open(QComboBox* packs)
{
    QElapsedTimer clock;
    clock.start();
    packs->showPopup();
    WaitFor([&] { return packs->view()->isVisible(); });
    QApplication::processEvents();
    const double ms = Ms(clock);
    packs->hidePopup();
    QApplication::processEvents();
    return ms;
}

struct Timing {
    double shownMs = 0;
    double firstOpenMs = 0;
    double reopenMs = 0; // the slower of two reopenings
};

// Nanoseconds on the monotonic clock, which a child process shares.
long long Now()
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Waits until the window has been painted: the process's first paint event
// (a window paints itself and its controls in one go), and the events queued
// while it was painted.
class FirstPaint : public QObject {
public:
    bool painted = false;

private:
    bool planned_ = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !planned_) {
            planned_ = true;
            QTimer::singleShot(0, this, [this] { painted = true; });
        }
        return false;
    }
};

// One window of either kind, from startNs (the process's start) to its
// being painted, then (opens) its pack list opened three times.
Timing Run(bool ours, const QString& folder, bool opens, long long startNs)
{
    QDir::setCurrent(folder);
    Timing t;
    FirstPaint paint;
    qApp->installEventFilter(&paint);
    std::unique_ptr<qt::QtUiServices> ui;
    std::unique_ptr<qt::QtForms> forms;
    std::unique_ptr<bench::LazyFloorWindow> floor;
    QComboBox* packs;
    if (ours) {
        ui = std::make_unique<qt::QtUiServices>();
        forms = std::make_unique<qt::QtForms>(*ui, ListDrives());
        forms->Start();
        packs = dynamic_cast<qt::FrmZandrelWindow&>(forms->frmZandrel()).Control<QComboBox>("cboPack");
    } else {
        floor = std::make_unique<bench::LazyFloorWindow>("Pack.dat");
        packs = floor->Combo();
    }
    WaitFor([&] { return paint.painted; });
    t.shownMs = static_cast<double>(Now() - startNs) / 1e6;
    qApp->removeEventFilter(&paint);
    if (opens && packs->count() > 0) {
        t.firstOpenMs = Open(packs);
        t.reopenMs = std::max(Open(packs), Open(packs));
    }
    return t;
}

struct Spread {
    double min, median, max;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

struct ChildRun {
    Timing timing;
    double peakMiB = -1;
};

// This program started again to show a window of the kind once with the
// catalogue of folder: its timings, and its peak memory in MiB.
ChildRun RunChild(const char* self, bool ours, const QString& folder, bool opens)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const std::string start = std::to_string(Now());
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 3);
        const QByteArray path = folder.toLocal8Bit();
        ::execl(self, self, ours ? "--child" : "--child-floor", path.constData(), opens ? "1" : "0", start.c_str(),
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ChildRun run;
    char text[256] = {};
    std::size_t got = 0;
    for (ssize_t n; got + 1 < sizeof text && (n = ::read(out[0], text + got, sizeof text - 1 - got)) > 0;)
        got += static_cast<std::size_t>(n);
    ::close(out[0]);
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(text, "%lf %lf %lf", &run.timing.shownMs, &run.timing.firstOpenMs, &run.timing.reopenMs) != 3)
        return {};
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return run;
}

void WriteCatalogue(const QString& path, long records)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(records) * 40);
    for (long i = 0; i < records; ++i)
        bytes += "\"pack" + QByteArray::number(i) + ".bfa\",\"Voiture n\xB0 " + QByteArray::number(i) + " \xE9t\xE9\"\r\n";
    file.write(bytes);
}

std::string LoadAverage()
{
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    return file.readAll().trimmed().toStdString();
}

bool missed = false;

// limit 0: shown beside the others, with no target.
void Report(const char* what, const Spread& ours, const Spread& floor, double limit)
{
    const double ratio = ours.median / floor.median;
    const bool ok = limit == 0 || ratio <= limit;
    missed = missed || !ok;
    std::printf("%-34s Zandrel %7.1f ms (%.1f-%.1f)   floor %7.1f ms (%.1f-%.1f)   ratio %4.2f", what, ours.median, ours.min,
        ours.max, floor.median, floor.min, floor.max, ratio);
    if (limit == 0)
        std::printf("\n");
    else
        std::printf(" (at most %.2f) %s\n", limit, ok ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && (std::strcmp(argv[1], "--child") == 0 || std::strcmp(argv[1], "--child-floor") == 0)) {
        QApplication app(argc, argv);
        const Timing t = Run(std::strcmp(argv[1], "--child") == 0, QString::fromLocal8Bit(argv[2]),
            std::strcmp(argv[3], "1") == 0, std::atoll(argv[4]));
        const std::string line = std::to_string(t.shownMs) + " " + std::to_string(t.firstOpenMs) + " " + std::to_string(t.reopenMs);
        return ::write(3, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    const int rounds = std::max(11, argc > 1 ? std::atoi(argv[1]) : 11);

    QTemporaryDir empty, small, big;
    QFile(empty.filePath("Pack.dat")).open(QIODevice::WriteOnly);
    WriteCatalogue(small.filePath("Pack.dat"), 1000);
    WriteCatalogue(big.filePath("Pack.dat"), 1000000);
    std::printf("%d rounds; load average before: %s\n", rounds, LoadAverage().c_str());

    RunChild(argv[0], true, empty.path(), false); // the program's files in the page cache for both
    RunChild(argv[0], false, empty.path(), false);
    std::vector<double> oursEmpty, floorEmpty, oursSmall, floorSmall, oursFirst, floorFirst, oursReopen, floorReopen,
        oursPeak, floorPeak;
    bool failed = false;
    for (int i = 0; i < rounds; ++i) {
        const ChildRun oe = RunChild(argv[0], true, empty.path(), false);
        const ChildRun fe = RunChild(argv[0], false, empty.path(), false);
        const ChildRun os = RunChild(argv[0], true, small.path(), false);
        const ChildRun fs = RunChild(argv[0], false, small.path(), false);
        const ChildRun ob = RunChild(argv[0], true, big.path(), true);
        const ChildRun fb = RunChild(argv[0], false, big.path(), true);
        for (const ChildRun* r : {&oe, &fe, &os, &fs, &ob, &fb})
            failed = failed || r->peakMiB < 0;
        oursEmpty.push_back(oe.timing.shownMs);
        floorEmpty.push_back(fe.timing.shownMs);
        oursSmall.push_back(os.timing.shownMs);
        floorSmall.push_back(fs.timing.shownMs);
        oursFirst.push_back(ob.timing.firstOpenMs);
        floorFirst.push_back(fb.timing.firstOpenMs);
        oursReopen.push_back(ob.timing.reopenMs);
        floorReopen.push_back(fb.timing.reopenMs);
        oursPeak.push_back(ob.peakMiB);
        floorPeak.push_back(fb.peakMiB);
    }
    if (failed) {
        std::printf("a start did not show its window\n");
        return 1;
    }
    Report("start-up, empty catalogue", SpreadOf(oursEmpty), SpreadOf(floorEmpty), 0);
    Report("start-up, 1,000 records", SpreadOf(oursSmall), SpreadOf(floorSmall), 1.1);
    Report("first opening, 1,000,000 records", SpreadOf(oursFirst), SpreadOf(floorFirst), 1.1);
    const Spread reopen = SpreadOf(oursReopen), floorReopening = SpreadOf(floorReopen);
    const bool reopenMet = reopen.median <= 3.0;
    missed = missed || !reopenMet;
    std::printf("%-34s Zandrel %7.1f ms (%.1f-%.1f)   floor %7.1f ms (%.1f-%.1f)   at most 3 ms %s\n", "reopening, 1,000,000 records",
        reopen.median, reopen.min, reopen.max, floorReopening.median, floorReopening.min, floorReopening.max,
        reopenMet ? "met" : "MISSED");
    const double peak = SpreadOf(oursPeak).median, floorPeakMiB = SpreadOf(floorPeak).median;
    const bool peakMet = peak <= 1.1 * floorPeakMiB;
    missed = missed || !peakMet;
    std::printf("%-34s Zandrel %7.1f MiB   floor %7.1f MiB   ratio %4.2f (at most 1.10) %s\n", "peak memory, 1,000,000 records",
        peak, floorPeakMiB, peak / floorPeakMiB, peakMet ? "met" : "MISSED");
    std::printf("load average after: %s\n", LoadAverage().c_str());
    QDir::setCurrent(QDir::tempPath());
    std::printf("%s\n", missed ? "TARGET MISSED" : "targets met");
    return missed ? 1 : 0;
}
