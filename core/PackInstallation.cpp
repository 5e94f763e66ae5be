// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackInstallation.h"

#include "core/PackCatalogue.h"
#include "core/RecordScan.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"
#include "platform/RuntimeError.h"

#include <exception>
#include <string>

namespace zandrel {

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
        const std::string destination = GamePath(gameDirectory, "\\Data\\BFAS\\MainCar7.bfa");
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
            FileCopy(GamePath(gameDirectory, "\\Data\\BFAS\\" + record.varPackFile), destination);
            rt.ui.MsgBox("Pack " + record.varPackName + " installé", vbOKOnly);
        }
    } catch (const std::exception&) {
        rt.ui.MsgBox("Problème lors de la copie de fichiers", vbCritical, "Erreur");
    }
}

} // namespace zandrel
