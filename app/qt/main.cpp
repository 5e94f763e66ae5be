// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

// Zandrel on Linux: the three windows on Qt, started as the run time starts
// a program: the main window loads, then shows. Without arguments the
// windows open in the working folder; the command line can name the game's
// folder instead, ask for it, or look after the desktop menu's entries.
#include "app/qt/CommandLine.h"
#include "app/qt/GameFolderDialog.h"
#include "app/qt/MenuEntry.h"
#include "platform/Drives.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/QtForms.h"
#include "ui/qt/QtUiServices.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace zandrel::start;

// Qt reads its own options from the arguments it is given; the command line
// is this program's alone, so Qt sees only the program's name.
int qtArgc = 1;

// Qt ends the program when the platform it is asked for has no plugin:
// a Wayland session without qt6-wayland (QT_QPA_PLATFORM=wayland) would
// get nothing at all, where X11 is there too (Xwayland) to take over.
void AllowX11Instead()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (asked.startsWith("wayland") && !asked.contains(';') && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", asked + ";xcb");
}

void NameApplication()
{
    QApplication::setApplicationName(QStringLiteral("Zandrel"));
    QApplication::setDesktopFileName(QStringLiteral("zandrel"));
    // The folder dialog of the first start is the program's too.
    QApplication::setWindowIcon(zandrel::qt::ProgramIcon());
}

int Windows(QApplication& app)
{
    zandrel::qt::QtUiServices ui;
    zandrel::qt::QtForms forms(ui, zandrel::ListDrives());
    forms.Start();
    return app.exec();
}

// How a menu entry starts this program again: by name when it was found on
// PATH, which stays right when a new version replaces it, else by its file.
std::string ThisProgram(const char* argv0)
{
    const std::string called = argv0 ? argv0 : "";
    if (!called.empty() && called.find('/') == std::string::npos)
        return called;
    if (char* real = ::realpath("/proc/self/exe", nullptr)) {
        std::string path = real;
        std::free(real);
        return path;
    }
    return AbsoluteFolder(called);
}

// The folder a menu option acts on: the one named, or the working folder.
std::string MenuFolder(const Command& command)
{
    return command.folder.empty() ? WorkingFolder() : EnterFolder(command.folder);
}

bool FolderIsGone(const std::string& folder)
{
    struct stat st;
    return ::stat(folder.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool HasEntry(const std::string& folder)
{
    struct stat st;
    return ::lstat(MenuEntryPath(AbsoluteFolder(folder)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Started for a game folder that is gone, as its menu entry does once the
// game has moved: the player is told, chooses where it is now, and the
// entry that named the old folder names the new one.
int MovedGame(const std::string& named, const char* argv0, char** argv)
{
    QApplication app(qtArgc, argv);
    NameApplication();
    const std::string old = AbsoluteFolder(named);
    const std::string entry = MenuEntryPath(old);
    TellFolderGone(QFile::decodeName(QByteArray::fromStdString(old)));
    const auto chosen = ChooseGameFolder(FoundGameFolders());
    if (!chosen)
        return 0;
    const std::string folder = EnterFolder(QFile::encodeName(*chosen).toStdString());
    struct stat st;
    if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        try {
            std::cout << WriteMenuEntry(entry, folder, ThisProgram(argv0)) << std::endl;
        } catch (const StartError& e) {
            std::cerr << e.what() << '\n';
        }
    }
    return Windows(app);
}

// The entry the first start writes for a folder: its own, or the one of
// the same game before it moved here, rather than a second one.
std::string EntryForChosen(const std::string& folder)
{
    const std::string own = MenuEntryPath(folder);
    struct stat st;
    if (::lstat(own.c_str(), &st) == 0)
        return own;
    const std::string stale = StaleEntryFor(folder);
    return stale.empty() ? own : stale;
}

int Run(int argc, char** argv)
{
    const Command command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.kind) {
    case Command::Wrong:
        std::cerr << "zandrel : " << command.problem << "\n\n" << UsageText();
        return 2;
    case Command::Help:
        std::cout << UsageText();
        return 0;
    case Command::Version:
        std::cout << VersionText() << '\n';
        return 0;
    case Command::AddToMenu:
        std::cout << AddToMenu(MenuFolder(command), ThisProgram(argv[0])) << '\n';
        return 0;
    case Command::RemoveFromMenu: {
        // A folder that is gone keeps its entry until asked: find it by the
        // name it had.
        std::string folder;
        try {
            folder = MenuFolder(command);
        } catch (const StartError&) {
            folder = AbsoluteFolder(command.folder);
        }
        const std::string entry = MenuEntryPath(folder);
        if (!RemoveFromMenu(folder)) {
            std::cerr << "zandrel : aucune entrée de menu pour le dossier « " << folder << " »\n";
            return 1;
        }
        std::cout << entry << '\n';
        return 0;
    }
    case Command::ChooseFolder: {
        QApplication app(qtArgc, argv);
        NameApplication();
        const auto chosen = ChooseGameFolder(FoundGameFolders());
        if (!chosen)
            return 0;
        const std::string folder = EnterFolder(QFile::encodeName(*chosen).toStdString());
        // The menu entry is a convenience: without it the game folder still
        // opens, and the player is told why there is none.
        try {
            std::cout << WriteMenuEntry(EntryForChosen(folder), folder, ThisProgram(argv[0])) << std::endl;
        } catch (const StartError& e) {
            std::cerr << e.what() << '\n';
        }
        return Windows(app);
    }
    case Command::Windows:
        break;
    }
    if (!command.folder.empty()) {
        try {
            EnterFolder(command.folder);
        } catch (const StartError& e) {
            // A folder that is gone and had an entry is a game that moved;
            // any other is a mistake on the command line.
            if (!FolderIsGone(command.folder) || !HasDisplay() || !HasEntry(command.folder))
                throw;
            std::cerr << e.what() << '\n';
            return MovedGame(command.folder, argv[0], argv);
        }
    }
    QApplication app(qtArgc, argv);
    NameApplication();
    return Windows(app);
}

} // namespace

int main(int argc, char** argv)
{
    AllowX11Instead();
    try {
        return Run(argc, argv);
    } catch (const StartError& e) {
        std::cerr << e.what() << '\n';
        return e.Status();
    }
}
