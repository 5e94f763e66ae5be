// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "app/qt/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace zandrel::start {

namespace {

// Turns the program's arguments into a Command and supplies the texts and folder operations a
// start needs. ParseCommandLine touches neither the disk nor the working folder, and reports bad
// input through a Command of kind Wrong instead of throwing. EnterFolder and WorkingFolder do make
// system calls; they raise StartError with a message built from Reason and an exit status.
// EnterFolder changes the working folder of the whole process, so a relative path must be resolved
// before it runs if it was meant against the old one.
Command Wrong(std::string problem)
{
    Command c;
    c.kind = Command::Wrong;
    c.problem = std::move(problem);
    return c;
}

} // namespace

std::string Reason(int err)
{
    // The phrases start in lower case because callers append them after " : ". Any errno not
    // listed keeps its number in the text, so the cause can still be looked up.
    switch (err) {
    case ENOENT: return "il n'existe pas";
    case ENOTDIR: return "ce n'est pas un dossier";
    case EACCES:
    case EPERM: return "accès refusé";
    case ELOOP: return "trop de liens symboliques";
    case ENAMETOOLONG: return "nom trop long";
    case ENOSPC: return "plus de place sur le disque";
    case EROFS: return "système de fichiers en lecture seule";
    case EEXIST: return "il existe déjà";
    case EIO: return "erreur d'entrée/sortie";
    default: return "erreur système " + std::to_string(err);
    }
}

Command ParseCommandLine(const std::vector<std::string>& arguments)
{
    // Arguments are sorted into one option and a list of folders first, and the folders are judged
    // after the loop, so an option may stand before or after its folder. For example
    // "--add-to-menu", "--", "-jeu" gives AddToMenu with folder "-jeu".
    Command command;
    bool sawOption = false;
    std::vector<std::string> folders;
    bool optionsOver = false;
    for (const std::string& a : arguments) {
        // A lone "-" counts as a folder name. An empty argument is collected too, which also keeps
        // front() from being called on an empty string.
        if (optionsOver || a.empty() || a.front() != '-' || a == "-") {
            folders.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsOver = true;
            continue;
        }
        Command::Kind kind;
        if (a == "--help" || a == "-h")
            kind = Command::Help;
        else if (a == "--version")
            kind = Command::Version;
        else if (a == "--add-to-menu")
            kind = Command::AddToMenu;
        else if (a == "--remove-from-menu")
            kind = Command::RemoveFromMenu;
        else if (a == "--choose-folder")
            kind = Command::ChooseFolder;
        else
            return Wrong("option inconnue : " + a);
        // The kind starts as Windows, which no option sets, so without sawOption the first option
        // would already look like a conflict. Repeating the same option, or giving both -h and
        // --help, is accepted.
        if (sawOption && command.kind != kind)
            return Wrong("une seule option à la fois");
        sawOption = true;
        command.kind = kind;
    }
    for (const std::string& f : folders) {
        // Refusing empty names lets an empty command.folder mean that no folder was given.
        if (f.empty())
            return Wrong("nom de dossier vide");
    }
    const bool takesFolder = command.kind == Command::Windows || command.kind == Command::AddToMenu ||
        command.kind == Command::RemoveFromMenu;
    // Tested before the count, so "--help a b" is told that the option takes no folder, naming
    // "a".
    if (!folders.empty() && !takesFolder)
        return Wrong("cette option ne prend pas de dossier : " + folders.front());
    if (folders.size() > 1)
        return Wrong("un seul dossier à la fois");
    if (!folders.empty())
        command.folder = folders.front();
    return command;
}

std::string UsageText()
{
    return "Utilisation : zandrel [DOSSIER]\n"
           "              zandrel --choose-folder\n"
           "              zandrel --add-to-menu [DOSSIER]\n"
           "              zandrel --remove-from-menu [DOSSIER]\n"
           "\n"
           "Installe un pack de voitures dans TOCA 2, puis lance le jeu. Zandrel lit le\n"
           "catalogue Pack.dat du dossier où il démarre.\n"
           "\n"
           "  DOSSIER               démarre dans ce dossier (le dossier du jeu, qui\n"
           "                        contient Pack.dat) plutôt que dans le dossier courant\n"
           "  --choose-folder       demande le dossier du jeu, lui ajoute une entrée de\n"
           "                        menu, puis démarre dans ce dossier\n"
           "  --add-to-menu         ajoute au menu des applications une entrée\n"
           "                        « Zandrel (NOM) » qui démarre dans DOSSIER (par défaut,\n"
           "                        le dossier courant) ; affiche le chemin de l'entrée\n"
           "  --remove-from-menu    retire l'entrée de menu de DOSSIER\n"
           "  -h, --help            affiche cette aide\n"
           "      --version         affiche la version\n"
           "\n"
           "Un jeu Windows est lancé par wine, dans le préfixe Wine qui contient le\n"
           "dossier du jeu (WINEPREFIX sert à un jeu hors de tout préfixe). Un jeu\n"
           "32 bits que ce Wine ne peut pas lancer est signalé : sous Debian, installez\n"
           "wine32:i386. Le dossier d'une entrée de menu qui n'existe plus est\n"
           "signalé, et son nouvel emplacement demandé.\n"
           "\n"
           "Code de sortie : 0 si tout va bien, 2 si la ligne de commande est incorrecte\n"
           "ou si le dossier n'existe pas, 1 pour toute autre erreur.\n";
}

std::string VersionText()
{
    // The two parts are joined as adjacent literals, so ZANDREL_VERSION must expand to a quoted
    // string.
    return "Zandrel " ZANDREL_VERSION;
}

std::string WorkingFolder()
{
    // getcwd names the folder by its real path, links followed.
    char buffer[PATH_MAX];
    // A path too long for the buffer fails with ERANGE, which Reason reports by number.
    if (!::getcwd(buffer, sizeof buffer))
        throw StartError("zandrel : impossible de lire le dossier courant : " + Reason(errno), 1);
    return buffer;
}

std::string EnterFolder(const std::string& folder)
{
    // Status 2 is the one the usage text gives for a folder that doesn't exist; a failure in
    // WorkingFolder afterwards carries 1, with the folder already changed.
    if (::chdir(folder.c_str()) != 0)
        throw StartError("zandrel : impossible d'entrer dans le dossier « " + folder + " » : " + Reason(errno), 2);
    return WorkingFolder();
}

std::string AbsoluteFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Nothing needs to exist at this path. The error_code form avoids an exception, and on failure
    // the name is used as it was given.
    fs::path path = fs::absolute(fs::path(folder), ec);
    if (ec)
        path = fs::path(folder);
    // Normalising is purely textual: "." and ".." are folded without following links. From
    // /home/u, "jeux/../toca2/" becomes "/home/u/toca2/".
    std::string text = path.lexically_normal().string();
    // The final slash survives normalising, so it is removed to give one spelling per folder; the
    // size test keeps the root "/" whole.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace zandrel::start
