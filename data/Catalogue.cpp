/*
 * Reads the catalogue's line pairs through LineFile into entries, spreads them over title rows and
 * file-name slots, and adds new pairs through TCatalogueAppend.
 */
#include "data/Catalogue.h"

#include "data/CatalogueAppend.h"
#include "data/LineFile.h"

std::vector<TCatalogueEntry> ReadCatalogueEntries(const std::string& CataloguePath, size_t Most)
{
    std::vector<TCatalogueEntry> Entries;
    LineFile F;
    F.OpenRead(CataloguePath);
    // The end is tested before each title only: a title on the last line
    // gets an empty file name.
    while (Entries.size() < Most && !F.AtEnd()) {
        TCatalogueEntry& Entry = Entries.emplace_back();
        F.ReadLine(Entry.Title);
        F.ReadLine(Entry.Name);
    }
    F.Close();
    return Entries;
}

void ReadCatalogue(const std::string& CataloguePath, TStrings& Titles, TTopicFileTable& TopicFiles)
{
    // The table's size caps the read: of 300 entries only 256 come back, so K stays within the
    // table.
    std::vector<TCatalogueEntry> Entries = ReadCatalogueEntries(CataloguePath, TopicFiles.size());
    Titles.Clear();
    for (size_t K = 0; K < Entries.size(); ++K) {
        Titles.Add(Entries[K].Title);
        TopicFiles[K] = std::move(Entries[K].Name);
    }
}

void AppendCatalogueEntry(const std::string& CataloguePath, const std::string& Title, const std::string& Name)
{
    TCatalogueAppend Catalogue;
    // A fault from Open or Append is dropped here, so the caller cannot tell that the entry was
    // lost.
    if (Catalogue.Open(CataloguePath, false) == TFileFault::None)
        Catalogue.Append(Title, Name);
}
