#include "core/PackCatalogue.h"

#include "platform/CatalogueReader.h"

#include <exception>
#include <utility>

namespace zandrel {
namespace {

// Reads every record as Input would, one after the other, into names and
// the slot. A catalogue can hold a million records, so each pack name is
// turned into text straight into the names' buffer, and an archive name
// only when it is the last one read, the one the slot keeps.
void ReadAllRecords(CatalogueReader& reader, CurrentRecord& record, PackNames& names)
{
    // Room for names of typical length: pages never written cost nothing.
    names.Reserve(reader.Size() / 32 + 1, reader.Size());
    CatalogueReader::Field lastFile, lastName;
    bool any = false;
    auto keepLastRecord = [&] {
        if (!any)
            return;
        record.varPackFile.clear();
        reader.AppendField(record.varPackFile, lastFile);
        record.varPackName.clear();
        reader.AppendField(record.varPackName, lastName);
    };
    while (!reader.AtEnd()) {
        CatalogueReader::Field file, name;
        try {
            file = reader.NextField();
        } catch (...) {
            keepLastRecord();
            throw;
        }
        try {
            name = reader.NextField();
        } catch (...) {
            // Input fills its first target before the second read fails.
            keepLastRecord();
            record.varPackFile.clear();
            reader.AppendField(record.varPackFile, file);
            throw;
        }
        names.AppendWritten([&](std::string& text) { reader.AppendField(text, name); });
        lastFile = file;
        lastName = name;
        any = true;
    }
    keepLastRecord();
}

} // namespace

void LoadPackList(PackList& packs, CurrentRecord& record, Runtime& rt)
{
    // The names go to the list in one batch, on the failure path too: a list
    // widget fed one entry at a time is far too slow for a huge catalogue.
    PackNames names;
    try {
        rt.file1.Open(kCatalogueName);
        ReadAllRecords(rt.file1.Reader(), record, names);
        rt.file1.Close();
        packs.AddItems(std::move(names));
    } catch (const std::exception&) {
        packs.AddItems(std::move(names));
        rt.ui.MsgBox("Fichier de données erroné ou absent", vbCritical, "Erreur");
        rt.file1.Close();
    }
}

} // namespace zandrel
