#include "TopicImport.h"

#include "Catalogue.h"
#include "SystemServices.h"
#include "TextOps.h"
#include "TopicFile.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

std::string AddonName(int64_t N)
{
    return "addon" + IntToText(N) + ".jkb";
}

std::string AddonPath(const std::string& ProgramDir, int64_t N)
{
    return ProgramDir + "Files" + PathDelim + AddonName(N);
}

// The smallest number whose add-on file is not there now, so a gap left by a
// deleted add-on file is filled first. A folder of that name does not count.
int64_t FreeAddonNumber(const std::string& ProgramDir)
{
    int64_t N = 0;
    while (RegularFileExists(AddonPath(ProgramDir, N)))
        ++N;
    return N;
}

// Opens the catalogue for appending, creating it when there is none yet, so
// that an imported file never sits in Files without an entry to show it.
bool CatalogueWritable(const std::string& CataloguePath)
{
    return std::ofstream(CataloguePath, std::ios::binary | std::ios::app).is_open();
}

void ImportTopic(const std::string& Chosen, const std::string& ProgramDir)
{
    const std::string Title = ReadTopicName(Chosen);
    const int64_t N = FreeAddonNumber(ProgramDir);
    const std::string Target = AddonPath(ProgramDir, N);
    // A file that did not arrive gets no entry: the entry would name a file
    // that is not there, and the next file would take the same number.
    if (!MoveFile(Chosen, Target))
        return;
    const std::string CataloguePath = ProgramDir + "Appendix.lst";
    if (!CatalogueWritable(CataloguePath)) {
        // Without an entry the file would be lost to the user: give it back.
        MoveFile(Target, Chosen);
        return;
    }
    AppendCatalogueEntry(CataloguePath, Title, AddonName(N));
}

} // namespace

void ImportTopics(TOpenDialog& Dialog, const std::string& ProgramDir)
{
    if (!Dialog.Execute())
        return;
    // The list is taken once; each file is done with before the next is read.
    const std::vector<std::string> Chosen = Dialog.Files();
    for (const std::string& Path : Chosen)
        ImportTopic(Path, ProgramDir);
}
