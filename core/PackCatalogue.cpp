// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackCatalogue.h"

#include "core/RecordScan.h"
#include "platform/CatalogueReader.h"

#include <exception>
#include <utility>

namespace zandrel {
namespace {

// A catalogue can hold a million records: each pack name is turned into text
// straight into the names' buffer, and an archive name only for the record
// the slot keeps.
void ReadAllRecords(CatalogueReader& reader, CurrentRecord& record, PackNames& names)
{
    // Room for names of typical length: pages never written cost nothing.
    names.Reserve(reader.Size() / 32 + 1, reader.Size());
    RecordScan scan(reader, record);
    while (scan.Next())
        names.AppendWritten([&](std::string& text) { scan.AppendName(text); });
}

} // namespace

void LoadPackList(PackList& packs, CurrentRecord& record, Runtime& rt)
{
    // The names go to the list in one batch, on the failure path too: a list
    // widget fed one entry at a time is far too slow for a huge catalogue.
    PackNames names;
    try {
        {
            InputFile::Read catalogue = rt.file1.Open(kCatalogueName);
            ReadAllRecords(catalogue.Reader(), record, names);
        }
        packs.AddItems(std::move(names));
    } catch (const std::exception&) {
        // The read has closed on the way here.
        packs.AddItems(std::move(names));
        rt.ui.MsgBox("Fichier de données erroné ou absent", vbCritical, "Erreur");
    }
}

} // namespace zandrel
