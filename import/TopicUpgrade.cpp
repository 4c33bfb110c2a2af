/*
 * Walks an old catalogue entry by entry and puts each topic the new folder lacks through the
 * ordinary import. A refusal ends the run before the loop starts; after that, a topic that fails
 * is recorded and the loop goes on. So each entry ends up in exactly one of Taken, AlreadyHere or
 * Left, which the report turns into text.
 */
#include "import/TopicUpgrade.h"

#include "data/Catalogue.h"
#include "data/ProgramFolder.h"
#include "system/SystemServices.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The new catalogue is read again on each call, so topics imported earlier in the run count too:
// of two old entries with the same bytes, the second is found here.
bool AlreadyHere(const TCatalogueEntry& Old, const std::string& OldPath, const TProgramFolder& Program)
{
    for (const TCatalogueEntry& Entry : ReadCatalogueEntries(Program.Catalogue())) {
        // Add-on numbers are given out per folder, so addon3.jkb may be a different topic in each;
        // for those only the bytes decide.
        if (!TProgramFolder::IsAddonName(Old.Name) && Entry.Name == Old.Name)
            return true;
        if (MatchFiles(OldPath, Program.TopicPath(Entry.Name)) == TFileMatch::Same)
            return true;
    }
    return false;
}

// The copy waits in a folder of the new program folder, on the same disk as
// Files, so that the import's move of it is a rename; whatever the import
// leaves of it is removed.
std::optional<TImportFault> TakeOne(const std::string& OldPath, const TProgramFolder& Program)
{
    const std::string Waiting = Program.WaitingTopics();
    std::error_code Unknown;
    // A folder left by an interrupted run must go first: create_directory returns false for one
    // that exists, which would be taken as a failure.
    fs::remove_all(Waiting, Unknown);
    if (!fs::create_directory(Waiting, Unknown))
        return MayWrite(Program.Dir()) ? FaultAt(TImportStep::Waiting, TFileFault::Failed, Waiting)
                                       : FaultAt(TImportStep::ProgramFolder, TFileFault::WriteDenied);
    const std::string Copy = Waiting + PathDelim + BaseName(OldPath);
    std::optional<TImportFault> Why;
    if (const TFileFault Met = CopyFile(OldPath, Copy); Met != TFileFault::None)
        Why = FaultAt(TImportStep::Copying, Met);
    else if (std::vector<TNotImported> Left = ImportFiles({Copy}, Program.Dir()); !Left.empty())
        Why = std::move(Left.front().Why);
    // A failed removal does not change the result; the next call clears the folder again.
    fs::remove_all(Waiting, Unknown);
    return Why;
}

} // namespace

TTopicsTaken TakeTopicsFrom(const std::string& OldProgramDir, const std::string& ProgramDir)
{
    TTopicsTaken Result;
    const TProgramFolder Old(OldProgramDir), Program(ProgramDir);
    Result.OldFolder = OldProgramDir;
    if (!RegularFileExists(Old.Catalogue())) {
        Result.Refused = TUpgradeRefusal::NoCatalogue;
        return Result;
    }
    if (SameFile(Old.Catalogue(), Program.Catalogue())) {
        Result.Refused = TUpgradeRefusal::SameFolder;
        return Result;
    }
    for (const TCatalogueEntry& Entry : ReadCatalogueEntries(Old.Catalogue())) {
        const std::string OldPath = Old.TopicPath(Entry.Name);
        // Tested before AlreadyHere, so a listed file that is gone is reported even if the new
        // folder has a topic of that name.
        if (!RegularFileExists(OldPath)) {
            Result.Left.push_back({Entry.Name, FaultAt(TImportStep::FindingOldFile, TFileFault::NotFound)});
            continue;
        }
        if (AlreadyHere(Entry, OldPath, Program)) {
            ++Result.AlreadyHere;
            continue;
        }
        if (std::optional<TImportFault> Why = TakeOne(OldPath, Program))
            Result.Left.push_back({Entry.Name, std::move(*Why)});
        else
            ++Result.Taken;
    }
    return Result;
}

std::string TopicsTakenReport(const TTopicsTaken& Result)
{
    switch (Result.Refused) {
    case TUpgradeRefusal::None: break;
    case TUpgradeRefusal::NoCatalogue:
        return "Темы не взяты: в папке " + Result.OldFolder + " нет каталога Appendix.lst.\n";
    case TUpgradeRefusal::SameFolder: return "Темы не взяты: это папка самой программы.\n";
    }
    std::string Report;
    if (!Result.Left.empty())
        Report = NotImportedMessage(Result.Left) + ".\n";
    // Five entries with three imported, one present and one failed give one line for the failure,
    // then 3, 1 and 1.
    Report += "Взято тем: " + std::to_string(Result.Taken) + "; уже были здесь: " + std::to_string(Result.AlreadyHere)
              + "; не взято: " + std::to_string(Result.Left.size()) + ".\n";
    return Report;
}
