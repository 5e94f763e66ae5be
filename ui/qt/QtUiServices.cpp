// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/QtUiServices.h"

#include "platform/RuntimeError.h"
#include "platform/Shell.h"
#include "ui/qt/FixedWindow.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/QtForms.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace zandrel::qt {
namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window property as a list of 32-bit items (Xlib hands them as longs).
std::vector<unsigned long> CardinalProperty(Display* display, Window window, Atom property, Atom type)
{
    std::vector<unsigned long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1L << 20, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success && data) {
        if (format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

bool HasPid(Display* display, Window window, Atom pidAtom, TaskId task)
{
    const auto pid = CardinalProperty(display, window, pidAtom, XA_CARDINAL);
    return !pid.empty() && static_cast<TaskId>(pid.front()) == task;
}

// The task's top-level window: from the window manager's client list when
// there is one, else among the root's children.
Window FindTaskWindow(Display* display, TaskId task)
{
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    for (const unsigned long window : CardinalProperty(display, root, clientList, XA_WINDOW)) {
        if (HasPid(display, window, pidAtom, task))
            return window;
    }
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == None; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                && HasPid(display, children[i], pidAtom, task))
                found = children[i];
        }
        if (children)
            XFree(children);
    }
    return found;
}

void Activate(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // asked for by an application
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Without a window manager nobody answers the message: raise it ourselves.
    XMapRaised(display, window);
    XFlush(display);
}

} // namespace

void QtUiServices::MsgBox(std::string_view prompt, int style, std::optional<std::string_view> title)
{
    QWidget* parent = forms ? forms->ShowingWindow() : nullptr;
    // Held by a guard: should its parent go while the box is up, the box
    // goes with it, and must not be deleted twice.
    const QPointer<QMessageBox> box =
        new QMessageBox(style == vbCritical ? QMessageBox::Critical : QMessageBox::NoIcon,
                        ToQString(title.value_or(kApplicationTitle)), ToQString(prompt), QMessageBox::Ok, parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowIcon(ProgramIcon());
    KeepFixedSize(box);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setIcon(QIcon()); // plain, without the theme's picture

    box->exec();
    delete box.data();
}

void QtUiServices::AppActivate(TaskId task)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        throw RuntimeError(errInvalidCall);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw RuntimeError(errInvalidCall);
    const auto deadline = std::chrono::steady_clock::now() + activationWait;
    Window window = None;
    for (;;) {
        window = FindTaskWindow(display, task);
        // A task that has ended will never show a window.
        if (window != None || TaskExitStatus(task) || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (window != None)
        Activate(display, window);
    XCloseDisplay(display);
    if (window == None)
        throw RuntimeError(errInvalidCall);
}

void QtUiServices::End()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace zandrel::qt
