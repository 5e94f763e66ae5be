// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/MenuEntry.h"

#include "app/qt/CommandLine.h"
#include "app/qt/GameSearch.h"
#include "platform/posix/PathResolver.h"
#include "platform/posix/RegularFile.h"
#include "platform/posix/WinePrefix.h"

#include <QCryptographicHash>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <random>
#include <set>
#include <string_view>
#include <utility>
#include <vector>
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

// An entry's text, when it is a regular file of reasonable size: a link, a
// pipe or a device by that name is passed over, never waited for.
std::optional<std::string> ReadEntry(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 1024 * 1024) {
        text = posix::ReadAtMost(fd, std::size_t(st.st_size));
    }
    ::close(fd);
    return text;
}

// The value of a key in an entry's text, as written (escaped).
std::optional<std::string> Value(const std::string& text, std::string_view key)
{
    const std::string start = std::string(key) + "=";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        if (line.starts_with(start))
            return std::string(line.substr(start.size()));
        at = end + 1;
    }
    return std::nullopt;
}

// This program's entries: path and text, in no order.
std::vector<std::pair<std::string, std::string>> OwnEntries()
{
    std::vector<std::pair<std::string, std::string>> entries;
    const std::string folder = ApplicationsFolder();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (!name.starts_with("zandrel-") || !name.ends_with(".desktop"))
            continue;
        const std::string path = folder + "/" + name;
        if (auto text = ReadEntry(path))
            entries.emplace_back(path, std::move(*text));
    }
    ::closedir(dir);
    return entries;
}

// The titles of this program's other entries, as written (escaped).
std::set<std::string> OtherTitles(const std::string& ownEntry)
{
    std::set<std::string> titles;
    for (const auto& [path, text] : OwnEntries()) {
        if (path == ownEntry)
            continue;
        if (auto title = Value(text, "Name"))
            titles.insert(*title);
    }
    return titles;
}

// The entry's name plus a random part: a name no one else made, which
// O_EXCL then proves.
std::string AsideName(const std::string& entry)
{
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix;
    for (std::uint64_t bits = random(); suffix.size() < 12; bits >>= 4)
        suffix += kDigits[bits & 15];
    const auto slash = entry.find_last_of('/');
    return entry.substr(0, slash + 1) + "." + entry.substr(slash + 1) + "." + suffix + ".new";
}

// An entry's file may be replaced only when it is a regular file, or not
// there at all.
void CheckReplaceable(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw StartError("zandrel : impossible de lire l'entrée de menu « " + path + " » : " + Reason(errno), 1);
    }
    if (!S_ISREG(st.st_mode))
        throw StartError("zandrel : « " + path + " » n'est pas un fichier ordinaire : l'entrée de menu n'y est pas écrite", 1);
}

} // namespace

std::string ApplicationsFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/applications";
    return HomeFolder() + "/.local/share/applications";
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    // A session without HOME (started by a service, or with env -i): the
    // user's home is the one the password database names.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
        return user->pw_dir;
    throw StartError("zandrel : impossible de trouver le dossier personnel (HOME n'est pas défini)", 1);
}

std::string MenuEntryPath(const std::string& gameFolder)
{
    // An entry written for this folder under another name (its game moved
    // here) is still its entry.
    const std::string folder = EscapeString(gameFolder);
    for (const auto& [path, text] : OwnEntries()) {
        if (Value(text, kFolderKey) == folder)
            return path;
    }
    return DigestEntryPath(gameFolder);
}

std::string StaleEntryFor(const std::string& gameFolder)
{
    const std::string name = FolderName(gameFolder);
    for (const auto& [path, text] : OwnEntries()) {
        const auto written = Value(text, kFolderKey);
        if (!written)
            continue;
        const std::string folder = UnescapeString(*written);
        struct stat st;
        if (folder != gameFolder && FolderName(folder) == name && ::stat(folder.c_str(), &st) != 0 &&
            (errno == ENOENT || errno == ENOTDIR))
            return path;
    }
    return {};
}

std::string EntryFolder(const std::string& entry)
{
    const auto text = ReadEntry(entry);
    const auto folder = text ? Value(*text, kFolderKey) : std::nullopt;
    return folder ? UnescapeString(*folder) : std::string();
}

std::string DigestEntryPath(const std::string& gameFolder)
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

std::string UnescapeString(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: out += value[i];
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
    return TitleFor(MenuEntryPath(gameFolder), gameFolder);
}

std::string TitleFor(const std::string& entry, const std::string& gameFolder)
{
    const std::set<std::string> others = OtherTitles(entry);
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
           "X-Zandrel-Folder=" + folder + "\n"
           "Icon=zandrel\n"
           "Terminal=false\n"
           "Categories=Game;\n";
}

std::string AddToMenu(const std::string& gameFolder, const std::string& program)
{
    return WriteMenuEntry(MenuEntryPath(gameFolder), gameFolder, program);
}

std::string WriteMenuEntry(const std::string& path, const std::string& gameFolder, const std::string& program)
{
    CheckNameable(gameFolder);
    CheckNameable(program);
    MakeFolders(ApplicationsFolder());
    CheckReplaceable(path);
    // Written aside under a name of its own, made durable and renamed over
    // the old entry, so a menu that reads it meanwhile sees the old entry or
    // the new one, never half of one. The name is made here (O_EXCL) and is
    // no link (O_NOFOLLOW): nothing else is ever written through it.
    std::string text = MenuEntryText(gameFolder, program, TitleFor(path, gameFolder));
    std::string aside;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        aside = AsideName(path);
        fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    int err = fd < 0 ? errno : 0;
    // The user's umask would decide who reads the menu otherwise.
    if (!err && ::fchmod(fd, 0644) != 0)
        err = errno;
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
    if (!err) {
        // Looked at again just before: what came there meanwhile is not ours
        // to replace either.
        try {
            CheckReplaceable(path);
        } catch (const StartError&) {
            ::unlink(aside.c_str());
            throw;
        }
        if (::rename(aside.c_str(), path.c_str()) != 0)
            err = errno;
    }
    if (err) {
        if (fd >= 0)
            ::unlink(aside.c_str());
        throw StartError("zandrel : impossible d'écrire l'entrée de menu « " + path + " » : " + Reason(err), 1);
    }
    return path;
}

bool RemoveFromMenu(const std::string& gameFolder)
{
    const std::string path = MenuEntryPath(gameFolder);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    if (::unlink(path.c_str()) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    throw StartError("zandrel : impossible de retirer l'entrée de menu « " + path + " » : " + Reason(errno), 1);
}

} // namespace zandrel::start
