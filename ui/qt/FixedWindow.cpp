// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FixedWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zandrel::qt {
namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class FixedSizeKeeper : public QObject {
public:
    explicit FixedSizeKeeper(QWidget* window)
        : QObject(window)
        , window_(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // A box fixes its size as it is shown, after this filter.
            QTimer::singleShot(0, this, [this] { AllowAnyPlatformSize(); });
            break;
        case QEvent::WindowStateChange:
            if (window_->windowState() & kLarge) {
                // Later, once the state's configure has been answered.
                QTimer::singleShot(0, window_, [window = window_] {
                    window->setWindowState(window->windowState() & ~kLarge);
                });
            }
            break;
        case QEvent::Resize:
            // Any size the compositor set beside a maximised state (an
            // edge dragged) goes back too.
            if (OnWayland() && !(window_->windowState() & kLarge) && window_->size() != fixed_ && fixed_.isValid())
                QTimer::singleShot(0, window_, [this] { window_->resize(fixed_); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Qt gives the platform window the widget's fixed size as its least and
    // greatest: a compositor's maximised size is then cut to the fixed one,
    // which Wayland forbids. The platform window alone may take any size.
    void AllowAnyPlatformSize()
    {
        fixed_ = window_->minimumSize() == window_->maximumSize() ? window_->minimumSize() : QSize();
        if (!OnWayland() || !fixed_.isValid())
            return;
        if (QWindow* handle = window_->windowHandle())
            handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    QWidget* window_;
    QSize fixed_;
};

} // namespace

void KeepFixedSize(QWidget* window)
{
    // Only the buttons named are shown (a box's defaults leave it to the
    // window manager, which may offer to maximise it).
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags &= ~(Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    window->setWindowFlags(flags);
    window->installEventFilter(new FixedSizeKeeper(window));
}

} // namespace zandrel::qt
