#include "data/Catalogue.h"

#include "data/CatalogueAppend.h"
#include "data/LineFile.h"

void ReadCatalogue(const std::string& CataloguePath, TStrings& Titles, TTopicFileTable& TopicFiles)
{
    LineFile F;
    F.OpenRead(CataloguePath);
    Titles.Clear();
    // The end is tested before each title only: a title on the last line
    // gets an empty file name.
    for (size_t K = 0; !F.AtEnd() && K < TopicFiles.size(); ++K) {
        Titles.Add(F.ReadLine());
        F.ReadLine(TopicFiles[K]);
    }
    F.Close();
}

void AppendCatalogueEntry(const std::string& CataloguePath, const std::string& Title,
                          const std::string& Name)
{
    TCatalogueAppend Catalogue;
    if (Catalogue.Open(CataloguePath, false) == TFileFault::None)
        Catalogue.Append(Title, Name);
}
