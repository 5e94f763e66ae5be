#include "core/PackCatalogue.h"

#include <exception>
#include <utility>

namespace zandrel {

void LoadPackList(PackList& packs, CurrentRecord& record, Runtime& rt)
{
    // The names go to the list in one batch, on the failure path too: a list
    // widget fed one entry at a time is far too slow for a huge catalogue.
    PackNames names;
    try {
        rt.file1.Open(kCatalogueName);
        while (!rt.file1.AtEnd()) {
            rt.file1.Input(record.varPackFile, record.varPackName);
            names.Append(record.varPackName);
        }
        rt.file1.Close();
        packs.AddItems(std::move(names));
    } catch (const std::exception&) {
        packs.AddItems(std::move(names));
        rt.ui.MsgBox("Fichier de données erroné ou absent", vbCritical, "Erreur");
        rt.file1.Close();
    }
}

} // namespace zandrel
