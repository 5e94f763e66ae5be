// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackInstallation.h"

#include "core/PackCatalogue.h"
#include "core/RecordScan.h"
#include "platform/FileCopy.h"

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
        const std::string folder = std::string(gameDirectory) + "\\Data\\BFAS\\";
        const std::string destination = folder + "MainCar7.bfa";
        // Only a matching record's archive name is turned into text.
        RecordScan scan(catalogue.Reader(), record);
        std::string name;
        while (scan.Next()) {
            name.clear();
            scan.AppendName(name);
            if (name != chosenText)
                continue;
            scan.UpdateSlot();
            FileCopy(folder + record.varPackFile, destination);
            rt.ui.MsgBox("Pack " + record.varPackName + " installé", vbOKOnly);
        }
    } catch (const std::exception&) {
        rt.ui.MsgBox("Problème lors de la copie de fichiers", vbCritical, "Erreur");
    }
}

} // namespace zandrel
