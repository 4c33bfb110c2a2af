/*
 * Walks an old program folder's catalogue and brings the topics that the new folder lacks in
 * through ImportFiles. Two refusals come first; after them each entry ends in one of three
 * tallies: Left, AlreadyHere or Taken. An entry that is not here yet is copied to a waiting folder
 * and imported from that copy, so the import's move never touches the old folder. The new
 * catalogue is read again for each entry, so a topic just imported counts as already here when a
 * later entry has the same bytes.
 */
#include "extras/TopicUpgrade.h"

#include "data/LineFile.h"
#include "system/SystemServices.h"

#include <filesystem>
#include <regex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct TEntry {
    std::string Title;
    std::string Name; // as the catalogue stores it
};

// The whole catalogue: an upgrade must not lose what lies beyond the 256
// entries the contents show.
std::vector<TEntry> CatalogueEntries(const std::string& ProgramDir)
{
    std::vector<TEntry> Entries;
    LineFile F;
    F.OpenRead(ProgramDir + "Appendix.lst");
    // An entry is two lines, the title and then the file name, so the order of the two reads
    // matters.
    while (!F.AtEnd()) {
        TEntry Entry;
        Entry.Title = F.ReadLine();
        Entry.Name = F.ReadLine();
        Entries.push_back(std::move(Entry));
    }
    F.Close();
    return Entries;
}

std::string TopicPath(const std::string& ProgramDir, const std::string& StoredName)
{
    return ProgramDir + "Files" + PathDelim + NativeFileName(StoredName);
}

bool IsAddonName(const std::string& StoredName)
{
    // The whole name must match, in either letter case: addon0.jkb and ADDON12.JKB do, addon01.jkb
    // does not, as only 0 itself may begin with 0.
    static const std::regex Addon("addon(0|[1-9][0-9]*)\\.jkb", std::regex::icase);
    return std::regex_match(StoredName, Addon);
}

bool AlreadyHere(const TEntry& Old, const std::string& OldPath, const std::string& ProgramDir)
{
    for (const TEntry& Entry : CatalogueEntries(ProgramDir)) {
        // Add-on numbers are given out separately in each folder, so addon3.jkb here and there may
        // be different topics; for those only the bytes decide.
        if (!IsAddonName(Old.Name) && Entry.Name == Old.Name)
            return true;
        if (SameFileOrEqualCopy(OldPath, TopicPath(ProgramDir, Entry.Name)))
            return true;
    }
    return false;
}

std::string BaseName(const std::string& Path)
{
    // Without a delimiter rfind gives npos, and npos + 1 wraps to 0, so the whole string comes
    // back.
    return Path.substr(Path.rfind(PathDelim) + 1);
}

// The copy waits in a folder of the new program folder, on the same disk as
// Files, so that the import's move of it is a rename; whatever the import
// leaves of it is removed.
std::string TakeOne(const std::string& OldPath, const std::string& ProgramDir)
{
    const std::string Waiting = ProgramDir + ".taking-topics";
    std::error_code Fault;
    // create_directory returns false for a folder that already exists, so one left by an
    // interrupted run has to go first.
    fs::remove_all(Waiting, Fault);
    if (!fs::create_directory(Waiting, Fault))
        return MayWrite(ProgramDir) ? "не удалось создать папку " + Waiting : "нет прав на запись в папку программы";
    const std::string Copy = Waiting + PathDelim + BaseName(OldPath);
    std::string Reason;
    switch (CopyFileOrSayWhy(OldPath, Copy)) {
    case TFileFault::None: {
        // One path goes in, so the first entry returned, if there is one, is about this topic. An
        // empty Reason tells the caller that the topic was imported.
        const std::vector<TNotImported> Left = ImportFiles({Copy}, ProgramDir);
        if (!Left.empty())
            Reason = Left.front().Reason;
        break;
    }
    case TFileFault::ReadDenied: Reason = "нет прав на чтение файла"; break;
    case TFileFault::NoSpace: Reason = "нет места на диске"; break;
    case TFileFault::NotRegular: Reason = "это не обычный файл"; break;
    default: Reason = "не удалось скопировать файл"; break;
    }
    fs::remove_all(Waiting, Fault);
    return Reason;
}

} // namespace

TTopicsTaken TakeTopicsFrom(const std::string& OldProgramDir, const std::string& ProgramDir)
{
    TTopicsTaken Result;
    const std::string OldCatalogue = OldProgramDir + "Appendix.lst";
    if (!RegularFileExists(OldCatalogue)) {
        Result.Refused = "в папке " + OldProgramDir + " нет каталога Appendix.lst";
        return Result;
    }
    if (SameFile(OldCatalogue, ProgramDir + "Appendix.lst")) {
        Result.Refused = "это папка самой программы";
        return Result;
    }
    for (const TEntry& Old : CatalogueEntries(OldProgramDir)) {
        const std::string OldPath = TopicPath(OldProgramDir, Old.Name);
        // Tested before AlreadyHere, which would compare the file's bytes: a missing file is
        // reported even if this folder has a topic of that name.
        if (!RegularFileExists(OldPath)) {
            Result.Left.push_back({Old.Name, "файла нет в папке Files старой версии"});
            continue;
        }
        if (AlreadyHere(Old, OldPath, ProgramDir)) {
            ++Result.AlreadyHere;
            continue;
        }
        if (std::string Reason = TakeOne(OldPath, ProgramDir); !Reason.empty())
            Result.Left.push_back({Old.Name, std::move(Reason)});
        else
            ++Result.Taken;
    }
    return Result;
}

std::string TopicsTakenReport(const TTopicsTaken& Result)
{
    // A refusal stands alone, since no entry was read and the counts would all be 0.
    if (!Result.Refused.empty())
        return "Темы не взяты: " + Result.Refused + ".\n";
    std::string Report;
    if (!Result.Left.empty())
        Report = NotImportedMessage(Result.Left) + ".\n";
    Report += "Взято тем: " + std::to_string(Result.Taken) + "; уже были здесь: " +
              std::to_string(Result.AlreadyHere) + "; не взято: " + std::to_string(Result.Left.size()) + ".\n";
    return Report;
}
