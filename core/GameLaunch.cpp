// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameLaunch.h"

#include "platform/RuntimeError.h"
#include "platform/Shell.h"

#include <exception>
#include <string>

namespace zandrel {

void LaunchGame(std::string_view gameDirectory, Runtime& rt)
{
    try {
        const std::string gamePath = std::string(gameDirectory) + "\\Game\\toca2.exe";
        const TaskId task = Shell(gamePath, vbMinimizedFocus);
        rt.ui.AppActivate(task);
        rt.ui.End();
    } catch (const std::exception&) {
        if (CurrentError().Text() == ErrorText(errInvalidCall))
            rt.ui.End();
        rt.ui.MsgBox("Répertoire mal choisi ou fichier absent", vbCritical, "Erreur");
    }
}

} // namespace zandrel
