// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackInstallation.h"

#include "core/GameFolder.h"
#include "core/InstallRule.h"
#include "core/PackCatalogue.h"
#include "core/RecordScan.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"
#include "platform/RuntimeError.h"
#include "platform/WritingFacts.h"

#include <exception>
#include <string>

namespace zandrel {
namespace {

// Copies the archive to where the game will read it, in the way the system
// allows (see DecideCopy).
void InstallArchive(const std::string& archive, std::string_view gameDirectory)
{
    const std::string installed = game::InstalledArchivePath(gameDirectory);
    const WritingFacts facts = GatherWritingFacts(archive, installed, game::ProgramPath(gameDirectory));
    const CopyPlan plan = DecideCopy(facts);
    // An archive that an old installer put only in the player's VirtualStore
    // is read from there.
    const std::string& source = facts.sourceInVirtualStore.empty() ? archive : facts.sourceInVirtualStore;

    if (plan.target == CopyTarget::VirtualStoreCopy) {
        FileCopy(source, facts.virtualStoreCopy);
        return;
    }
    try {
        FileCopy(source, installed);
    } catch (const CopyRefused&) {
        switch (plan.whenRefused) {
        case WhenRefused::Fail:
            throw;
        case WhenRefused::WriteVirtualStoreCopy:
            CreateFoldersFor(facts.virtualStoreCopy);
            FileCopy(source, facts.virtualStoreCopy);
            break;
        case WhenRefused::AskConsent:
        case WhenRefused::AskAdministratorPassword:
            // Windows chooses the prompt from the token; the helper is the same.
            ElevatedFileCopy(source, installed);
            break;
        }
    }
}

} // namespace

void InstallPack(std::string_view chosenText, std::string_view gameDirectory, CurrentRecord& record, Runtime& rt)
{
    if (chosenText.empty()) {
        rt.ui.MsgBox("Veuillez sélectionner un pack", vbOKOnly);
        return;
    }
    try {
        // The scan's own read: a box below may let another install run, and
        // nothing that one does can close or free what this one reads.
        InputFile::Read catalogue = rt.file1.Open(kCatalogueName);
        // Only a matching record's archive name is turned into text.
        RecordScan scan(catalogue.Reader(), record);
        while (scan.Next()) {
            if (!scan.NameIs(chosenText))
                continue;
            scan.UpdateSlot();
            // The catalogue is outside input: a name that could lead out of
            // the archive folder fails as a copy, before anything is read.
            if (!IsArchiveName(record.varPackFile))
                throw RuntimeError(errBadFileNameOrNumber);
            InstallArchive(game::ArchivePath(gameDirectory, record.varPackFile), gameDirectory);
            rt.ui.MsgBox("Pack " + record.varPackName + " installé", vbOKOnly);
        }
    } catch (const std::exception&) {
        rt.ui.MsgBox("Problème lors de la copie de fichiers", vbCritical, "Erreur");
    }
}

} // namespace zandrel
