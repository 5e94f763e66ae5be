// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/MenuEntry.h"

#include "app/qt/CommandLine.h"
#include "app/qt/GameSearch.h"
#include "platform/posix/PathResolver.h"
#include "platform/posix/WinePrefix.h"

#include <QCryptographicHash>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel::start {

namespace {

std::string FolderName(const std::string& folder)
{
    const std::string name = posix::LeafOf(folder);
    return name.empty() ? folder : name;
}

bool IsUtf8(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// A desktop entry holds UTF-8 text with no control characters but the three
// its escapes can spell: a folder named otherwise cannot be written there.
void CheckNameable(const std::string& folder)
{
    if (!IsUtf8(folder))
        throw StartError("zandrel : le nom du dossier « " + folder +
                " » n'est pas de l'UTF-8 : une entrée de menu ne peut pas le contenir", 1);
    for (const char byte : folder) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            throw StartError("zandrel : le nom du dossier « " + folder +
                    " » contient un caractère de contrôle : une entrée de menu ne peut pas le contenir", 1);
    }
}

// XDG base directories that are missing are made private to the user.
void MakeFolders(const std::string& folder)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0)
        return;
    if (const std::string parent = posix::ParentOf(folder); parent != "/" && parent != ".")
        MakeFolders(parent);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw StartError("zandrel : impossible de créer le dossier « " + folder + " » : " +
                Reason(errno), 1);
}

std::string ParentFolder(const std::string& folder)
{
    const std::string parent = posix::ParentOf(folder);
    return parent == "." ? std::string("/") : parent;
}

// The titles of this program's other entries, as written (escaped).
std::set<std::string> OtherTitles(const std::string& ownEntry)
{
    std::set<std::string> titles;
    const std::string folder = ApplicationsFolder();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return titles;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        const std::string path = folder + "/" + name;
        if (!name.starts_with("zandrel-") || !name.ends_with(".desktop") || path == ownEntry)
            continue;
        std::ifstream entry(path);
        for (std::string line; std::getline(entry, line);) {
            if (line.starts_with("Name=")) {
                titles.insert(line.substr(5));
                break;
            }
        }
    }
    ::closedir(dir);
    return titles;
}

} // namespace

std::string ApplicationsFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/applications";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + "/.local/share/applications";
}

std::string MenuEntryPath(const std::string& gameFolder)
{
    // A desktop file id is made of letters, digits, "-", "_" and "." only,
    // which a folder's name need not be: the entry is named by the folder's
    // digest instead, the same for the same folder.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(gameFolder), QCryptographicHash::Sha256).toHex();
    return ApplicationsFolder() + "/zandrel-" + digest.left(16).toStdString() + ".desktop";
}

std::string EscapeString(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ':
            // Blanks around the value are not part of it when it is read.
            out += i == 0 || i + 1 == value.size() ? "\\s" : " ";
            break;
        default: out += c;
        }
    }
    return out;
}

std::string QuoteExecArgument(const std::string& argument)
{
    static constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    std::string out;
    if (quote)
        out += '"';
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        // A lone "%" would start a field code.
        if (c == '%')
            out += '%';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

std::string MenuEntryTitle(const std::string& gameFolder)
{
    const std::set<std::string> others = OtherTitles(MenuEntryPath(gameFolder));
    const std::string name = FolderName(gameFolder);
    const std::string plain = "Zandrel (" + name + ")";
    if (!others.contains(EscapeString(plain)))
        return plain;
    std::string place = posix::PrefixAbove(gameFolder);
    if (place.empty() || place == gameFolder)
        place = ParentFolder(gameFolder);
    const std::string qualified = "Zandrel (" + name + ", " + FolderName(place) + ")";
    if (!others.contains(EscapeString(qualified)))
        return qualified;
    return "Zandrel (" + name + ", " + ParentFolder(gameFolder) + ")";
}

std::string MenuEntryText(const std::string& gameFolder, const std::string& program, const std::string& title)
{
    const std::string name = EscapeString(title);
    const std::string folder = EscapeString(gameFolder);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=" + name + "\n"
           "Name[fr]=" + name + "\n"
           "GenericName=Car pack installer for TOCA 2\n"
           "GenericName[fr]=Installateur de packs de voitures pour TOCA 2\n"
           "Comment=Install a car pack into the game in " + folder + ", then start it\n"
           "Comment[fr]=Installer un pack de voitures dans le jeu de " + folder + ", puis le lancer\n"
           "TryExec=" + EscapeString(program) + "\n"
           "Exec=" + EscapeString(QuoteExecArgument(program) + " " + QuoteExecArgument(gameFolder)) + "\n"
           "Path=" + folder + "\n"
           "Icon=zandrel\n"
           "Terminal=false\n"
           "Categories=Game;\n";
}

std::string AddToMenu(const std::string& gameFolder, const std::string& program)
{
    CheckNameable(gameFolder);
    CheckNameable(program);
    const std::string path = MenuEntryPath(gameFolder);
    MakeFolders(ApplicationsFolder());
    // Written aside, made durable and renamed over the old entry, so a menu
    // that reads it meanwhile sees the old entry or the new one, never half
    // of one.
    const std::string text = MenuEntryText(gameFolder, program, MenuEntryTitle(gameFolder));
    const std::string aside = path + ".new";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int err = fd < 0 ? errno : 0;
    for (std::size_t done = 0; !err && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR)
            err = errno;
        else if (n > 0)
            done += std::size_t(n);
    }
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (fd >= 0 && ::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(aside.c_str(), path.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(aside.c_str());
        throw StartError("zandrel : impossible d'écrire l'entrée de menu « " + path + " » : " + Reason(err), 1);
    }
    return path;
}

bool RemoveFromMenu(const std::string& gameFolder)
{
    const std::string path = MenuEntryPath(gameFolder);
    if (::unlink(path.c_str()) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    throw StartError("zandrel : impossible de retirer l'entrée de menu « " + path + " » : " + Reason(errno), 1);
}

} // namespace zandrel::start
