// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Window activation on a real X11 display (a virtual one): a started
// program's window is found by its process id and activated; a task that
// has no window raises error 5.
#include "MissingTool.h"
#include "platform/RuntimeError.h"
#include "platform/Shell.h"
#include "ui/qt/QtUiServices.h"

#include <QGuiApplication>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <vector>

using namespace zandrel;

namespace {

unsigned long CardinalOf(Display* display, Window window, const char* name, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, type, &actual, &format,
                           &count, &remaining, &data) == Success && data) {
        if (count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Whether an EWMH window manager has announced itself on the display.
bool WindowManagerAnnounced()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The window named on the root may have gone (a manager that ended):
    // that is "no manager", not an X error that ends the test.
    const auto previous = XSetErrorHandler(IgnoreXError);
    const Window check = CardinalOf(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    const bool announced = check && CardinalOf(display, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return announced;
}

// The process id of the window the window manager says is active.
TaskId ActiveTask()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const Window active = CardinalOf(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    const TaskId pid = active ? static_cast<TaskId>(CardinalOf(display, active, "_NET_WM_PID", XA_CARDINAL)) : 0;
    XCloseDisplay(display);
    return pid;
}

} // namespace

class ActivationTest : public QObject {
    Q_OBJECT

    std::vector<TaskId> started_;

private slots:
    // The test runs under with-window-manager.sh, which starts openbox and
    // returns only once it manages new windows.
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb")
            ZANDREL_MISSING_TOOL("needs an X11 display");
        QVERIFY2(WindowManagerAnnounced(), "no window manager on the display: run under with-window-manager.sh");
    }

    void cleanupTestCase()
    {
        for (const TaskId task : started_)
            ::kill(static_cast<pid_t>(task), SIGTERM);
    }

    void activatesTheStartedProgram()
    {
        const TaskId task = Shell(ZANDREL_DEMO_GAME, vbMinimizedFocus);
        started_.push_back(task);
        qt::QtUiServices services;
        // The wait ends as soon as the window is there; a machine's first
        // start of a Qt program, while font caches are still being built,
        // can take many seconds.
        services.activationWait = std::chrono::milliseconds(60000);
        try {
            services.AppActivate(task);
        } catch (const RuntimeError& e) {
            QFAIL(qPrintable(QStringLiteral("no window of the demo game was found to activate within 60 s: error %1, %2")
                                 .arg(e.Number())
                                 .arg(QString::fromUtf8(e.Text()))));
        }
        QTRY_COMPARE(ActiveTask(), task);
    }

    void taskWithoutWindow()
    {
        const TaskId task = Shell("/bin/sleep", vbMinimizedFocus);
        started_.push_back(task);
        qt::QtUiServices services;
        services.activationWait = std::chrono::milliseconds(300);
        try {
            services.AppActivate(task);
            QFAIL("no error raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.Number(), 5);
        }
    }
};

QTEST_MAIN(ActivationTest)
#include "ActivationTest.moc"
