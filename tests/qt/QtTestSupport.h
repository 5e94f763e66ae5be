// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// What the window tests share: a program end that a test can see, boxes
// answered as a user would, and a scratch folder as working directory.

#include "support/RecordingUiServices.h"
#include "ui/qt/QtUiServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace zandrel::qt::test {

// The real boxes and activation; the end is recorded and stops the handler
// that asked for it, where the program would have exited.
class EndRecordingUiServices : public QtUiServices {
public:
    [[noreturn]] void End() override
    {
        ++ends;
        throw ProgramEnded{};
    }
    int ends = 0;
};

// Answers every message box that opens while it lives: notes what the box
// showed and presses its OK, as the user would.
class BoxAnswerer {
public:
    struct Box {
        QString text;
        QString title;
        QMessageBox::Icon icon;
        int buttons;
        QString buttonText;
        bool mainWindowVisible; // what the user saw behind it
        QWidget* parent;         // the window it stands over
        Qt::WindowModality modality;
    };

    // Run on each box before it is answered, while it is up.
    std::function<void(QMessageBox*)> whileUp;

    explicit BoxAnswerer(std::function<bool()> mainWindowVisible = [] { return false; })
        : mainWindowVisible_(std::move(mainWindowVisible))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }

    std::vector<Box> boxes;

private:
    void Answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QList<QAbstractButton*> buttons = box->buttons();
        boxes.push_back({box->text(), box->windowTitle(), box->icon(), static_cast<int>(buttons.size()),
                         buttons.isEmpty() ? QString() : buttons.front()->text(), mainWindowVisible_(),
                         box->parentWidget(), box->windowModality()});
        if (whileUp)
            whileUp(box);
        if (!buttons.isEmpty())
            buttons.front()->click();
    }

    std::function<bool()> mainWindowVisible_;
    QTimer timer_;
};

// The program's window of that name, found as a user finds it: among the
// top-level windows; nullptr before its first use and once it has gone.
template <typename Window>
Window* TopLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name)) {
            if (auto* window = qobject_cast<Window*>(widget))
                return window;
        }
    }
    return nullptr;
}

// A fresh folder made the working directory; the previous one comes back.
class ScratchFolder {
public:
    ScratchFolder()
        : previous_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
    }
    ~ScratchFolder() { QDir::setCurrent(previous_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The real path (a temporary folder may sit behind a link).
    QString Path() const { return QDir(dir_.path()).canonicalPath(); }
    std::string Utf8Path() const { return Path().toStdString(); }

    QString Make(const QString& relative) const
    {
        QDir(Path()).mkpath(relative);
        return Path() + '/' + relative;
    }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = Path() + '/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray Read(const QString& relative) const
    {
        QFile file(Path() + '/' + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace zandrel::qt::test
