// Zandrel on Linux: the three windows on Qt, started as the run time starts
// a program: the main window loads, then shows.
#include "platform/Drives.h"
#include "ui/qt/QtForms.h"
#include "ui/qt/QtUiServices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zandrel"));
    QApplication::setDesktopFileName(QStringLiteral("zandrel"));
    zandrel::qt::QtUiServices ui;
    zandrel::qt::QtForms forms(ui, zandrel::ListDrives());
    forms.Start();
    return QApplication::exec();
}
