// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/GameFolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QTranslator>

namespace zandrel::start {

namespace {

// The game folders under one prefix's Codemasters folders, in name order.
QStringList GamesIn(const QString& prefix)
{
    QStringList games;
    const QDir driveC(prefix + QStringLiteral("/drive_c"));
    // "Program Files", "Program Files (x86)", and whatever case the
    // installer chose for them.
    const QStringList programFolders = driveC.entryList(
        {QStringLiteral("Program Files*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& programs : programFolders) {
        const QDir top(driveC.filePath(programs));
        for (const QString& publisher : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (publisher.compare(QStringLiteral("Codemasters"), Qt::CaseInsensitive) != 0)
                continue;
            const QDir codemasters(top.filePath(publisher));
            for (const QString& game : codemasters.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
                games.push_back(codemasters.filePath(game));
        }
    }
    return games;
}

} // namespace

QString UsualGameFolder()
{
    QStringList prefixes;
    const QString set = qEnvironmentVariable("WINEPREFIX");
    if (!set.isEmpty())
        prefixes.push_back(set);
    prefixes.push_back(QDir::homePath() + QStringLiteral("/.wine"));
    for (const QString& prefix : prefixes) {
        const QStringList games = GamesIn(prefix);
        for (const QString& game : games) {
            if (QFileInfo(game).fileName().startsWith(QStringLiteral("toca"), Qt::CaseInsensitive))
                return game;
        }
        if (!games.isEmpty())
            return games.front();
    }
    return QDir::homePath();
}

std::optional<QString> ChooseGameFolder()
{
    QTranslator french;
    const bool translated =
        french.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&french);
    const QString folder = QFileDialog::getExistingDirectory(
        nullptr, QString::fromUtf8(kChooseFolderTitle), UsualGameFolder(), QFileDialog::ShowDirsOnly);
    if (translated)
        QCoreApplication::removeTranslator(&french);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace zandrel::start
