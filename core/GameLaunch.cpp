// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/GameLaunch.h"

#include "core/GameFolder.h"
#include "platform/ProgramMachine.h"
#include "platform/RuntimeError.h"
#include "platform/Shell.h"

#include <exception>
#include <string>

namespace zandrel {

bool WineCanRun(std::optional<std::uint16_t> machine, Wine32Bit wine)
{
    return !(machine == kPeMachineI386 && wine == Wine32Bit::Missing);
}

void LaunchGame(std::string_view gameDirectory, Runtime& rt)
{
    try {
        const std::string gamePath = game::ProgramPath(gameDirectory);
        // Debian's wine without its 32-bit part starts nothing and still
        // ends with 0: the program would end as if the game ran.
        const Wine32Bit wine = WineRuns32Bit();
        if (wine == Wine32Bit::Missing && !WineCanRun(ProgramMachine(gamePath), wine)) {
            rt.ui.MsgBox(kCannotRunText, vbCritical, kCannotRunTitle);
            return;
        }
        const TaskId task = Shell(gamePath, vbMinimizedFocus);
        try {
            rt.ui.AppActivate(task);
        } catch (const RuntimeError& error) {
            // No window of the game was found. While the activation waited
            // for one, it also watched for the task's end: a game that has
            // already ended with a failure status never started (Wine says
            // "Application could not be started" and ends with 1), and that
            // is a start failure like a missing file. A game still running,
            // or one that ended with 0, has started: the program ends, as
            // it does when the game opens no window. No wait is added here.
            const std::optional<int> status = error.Number() == errInvalidCall ? TaskExitStatus(task) : std::nullopt;
            if (status && *status != 0)
                throw RuntimeError(errPathFileAccess);
            throw;
        }
        rt.ui.End();
    } catch (const std::exception&) {
        if (CurrentError().Text() == ErrorText(errInvalidCall))
            rt.ui.End();
        rt.ui.MsgBox("Répertoire mal choisi ou fichier absent", vbCritical, "Erreur");
    }
}

} // namespace zandrel
