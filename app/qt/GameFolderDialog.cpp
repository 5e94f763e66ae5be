// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/GameFolderDialog.h"

#include "app/qt/GameSearch.h"
#include "ui/qt/FixedWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QUrl>

namespace zandrel::start {

namespace {

// The folder dialog, which asks before it takes a folder without the
// catalogue: answered "choose another", it stays open where it was.
class GameFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1) {
            const QString& folder = chosen.front();
            if (QFileInfo(folder).isDir() && !HoldsCatalogue(QFile::encodeName(folder).toStdString()) &&
                !GoOnWithoutCatalogue(this, QDir::toNativeSeparators(folder)))
                return;
        }
        QFileDialog::accept();
    }
};

} // namespace

QStringList FoundGameFolders()
{
    QStringList games;
    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    const std::string prefix = QFile::encodeName(qEnvironmentVariable("WINEPREFIX")).toStdString();
    for (const std::string& game : FindGameFolders(home, prefix))
        games.push_back(QFile::decodeName(QByteArray::fromStdString(game)));
    return games;
}

void TellFolderGone(const QString& folder)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zandrel"), QString::fromUtf8(kFolderGoneText).arg(folder),
                    QMessageBox::Ok);
    box.setInformativeText(QString::fromUtf8(kFolderGoneDetail));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    zandrel::qt::KeepFixedSize(&box);
    box.exec();
}

bool GoOnWithoutCatalogue(QWidget* parent, const QString& folder)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zandrel"), QString::fromUtf8(kNoCatalogueText).arg(folder),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(QString::fromUtf8(kNoCatalogueDetail));
    zandrel::qt::KeepFixedSize(&box);
    QPushButton* another = box.addButton(QString::fromUtf8(kChooseAnother), QMessageBox::RejectRole);
    box.addButton(QString::fromUtf8(kGoOn), QMessageBox::AcceptRole);
    // The careful answer is the one a stray Enter or Escape gives.
    box.setDefaultButton(another);
    box.setEscapeButton(another);
    box.exec();
    return box.clickedButton() && box.clickedButton() != another;
}

std::optional<QString> ChooseGameFolder(const QStringList& games)
{
    QTranslator french;
    const bool translated =
        french.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&french);
    std::optional<QString> folder;
    {
        GameFolderDialog dialog(nullptr, QString::fromUtf8(kChooseFolderTitle));
        dialog.setFileMode(QFileDialog::Directory);
        // The side bar and the question before a folder is taken belong to
        // Qt's own dialog: a desktop's dialog would have neither.
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        const QList<QUrl> usual = dialog.sidebarUrls();
        QList<QUrl> sideBar = usual;
        for (const QString& game : games)
            sideBar.push_back(QUrl::fromLocalFile(game));
        dialog.setSidebarUrls(sideBar);
        if (games.isEmpty()) {
            dialog.setDirectory(QDir::homePath());
        } else {
            // Shown among its neighbours, selected: Choisir takes it.
            dialog.setDirectory(QFileInfo(games.front()).absolutePath());
            dialog.selectFile(games.front());
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            folder = dialog.selectedFiles().front();
        // Qt keeps the side bar of its dialogs in the user's settings, shared
        // by every Qt program: the games go with this dialog.
        dialog.setSidebarUrls(usual);
    }
    if (translated)
        QCoreApplication::removeTranslator(&french);
    return folder;
}

} // namespace zandrel::start
