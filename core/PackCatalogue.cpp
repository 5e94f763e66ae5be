// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "core/PackCatalogue.h"

#include "core/RecordScan.h"
#include "platform/CatalogueReader.h"

#include <exception>
#include <utility>

namespace zandrel {
namespace {

// A catalogue can hold a million records: the names stay in the file's
// bytes, which the list keeps, and an archive name is made into text only
// for the record the slot keeps.
void ReadAllRecords(CatalogueReader& reader, CurrentRecord& record, PackNames& names)
{
    // Room for names of typical length: pages never written cost nothing.
    names.Reserve(reader.Size() / 32 + 1);
    RecordScan scan(reader, record);
    try {
        while (scan.Next())
            names.Add(scan.Name());
    } catch (...) {
        names.Keep(std::move(reader));
        throw;
    }
    names.Keep(std::move(reader));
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
