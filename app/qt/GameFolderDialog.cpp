// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/GameFolderDialog.h"

#include "app/qt/GameSearch.h"
#include "platform/posix/WinePrefix.h"
#include "ui/qt/FixedWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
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
            const std::string native = QFile::encodeName(folder).toStdString();
            if (QFileInfo(folder).isDir() && !HoldsCatalogue(native) &&
                !GoOnWithoutCatalogue(this, QDir::toNativeSeparators(folder), IsGameFolder(native)))
                return;
        }
        QFileDialog::accept();
    }
};

// The side bar's lines, with the games named apart; the other lines as Qt
// names them.
class SideBarNames : public QStyledItemDelegate {
public:
    SideBarNames(const QStringList& games, QObject* parent)
        : QStyledItemDelegate(parent)
    {
        for (const QString& game : games)
            names_.insert(QUrl::fromLocalFile(game), SideBarName(game, games));
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // QFileDialog's side bar keeps each line's address in this role.
        const QUrl url = index.data(Qt::UserRole + 1).toUrl();
        if (const auto found = names_.constFind(url); found != names_.constEnd())
            option->text = *found;
    }

private:
    QHash<QUrl, QString> names_;
};

} // namespace

FoundGames FoundGameFolders()
{
    FoundGames games;
    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    const std::string prefix = QFile::encodeName(qEnvironmentVariable("WINEPREFIX")).toStdString();
    const GameSearchResult result = FindGameFolders(home, prefix);
    for (const std::string& game : result.folders)
        games.folders.push_back(QFile::decodeName(QByteArray::fromStdString(game)));
    games.cutShort = result.cutShort;
    return games;
}

QString SideBarName(const QString& game, const QStringList& games)
{
    const QString name = QFileInfo(game).fileName();
    bool shared = false;
    for (const QString& other : games)
        shared = shared || (other != game && QFileInfo(other).fileName() == name);
    if (!shared)
        return name;
    QString place = QFile::decodeName(QByteArray::fromStdString(posix::PrefixAbove(QFile::encodeName(game).toStdString())));
    if (place.isEmpty() || place == game)
        place = QFileInfo(game).absolutePath();
    return name + QStringLiteral(" (") + QFileInfo(place).fileName() + QStringLiteral(")");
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

bool GoOnWithoutCatalogue(QWidget* parent, const QString& folder, bool holdsGame)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zandrel"),
                    QString::fromUtf8(holdsGame ? kNoCatalogueInGameText : kNoCatalogueText).arg(folder),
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

std::optional<QString> ChooseGameFolder(const FoundGames& found)
{
    return ChooseGameFolder(found.folders, found.cutShort);
}

std::optional<QString> ChooseGameFolder(const QStringList& games, bool searchCutShort)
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
        if (auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar")))
            list->setItemDelegate(new SideBarNames(games, &dialog));
        if (searchCutShort) {
            auto* line = new QLabel(QString::fromUtf8(kSearchCutShortText), &dialog);
            line->setObjectName(QStringLiteral("searchCutShort"));
            line->setWordWrap(true);
            if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
                grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
        }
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
