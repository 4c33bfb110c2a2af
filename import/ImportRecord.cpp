#include "import/ImportRecord.h"

#include "system/SystemServices.h"

#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view Heading = "Vorvik import record 1\n";

// FNV-1a: tells a record that a power cut left half written from a whole one.
uint64_t Checksum(std::string_view Bytes)
{
    uint64_t Hash = 14695981039346656037ull;
    for (const char C : Bytes) {
        Hash ^= static_cast<unsigned char>(C);
        Hash *= 1099511628211ull;
    }
    return Hash;
}

// Each field as its length, a colon, its bytes and a line end: a path may
// hold any byte but NUL, line ends included.
void Put(std::string& To, std::string_view Field)
{
    To += std::to_string(Field.size());
    To += ':';
    To += Field;
    To += '\n';
}

bool Take(std::string_view& From, std::string& Field)
{
    const size_t Colon = From.find(':');
    if (Colon == std::string_view::npos)
        return false;
    size_t Length = 0;
    const auto [End, Error] = std::from_chars(From.data(), From.data() + Colon, Length);
    if (Error != std::errc() || End != From.data() + Colon || From.size() - Colon - 1 < Length + 1
        || From[Colon + 1 + Length] != '\n')
        return false;
    Field.assign(From.substr(Colon + 1, Length));
    From.remove_prefix(Colon + 2 + Length);
    return true;
}

bool TakeNumber(std::string_view& From, long long& Number)
{
    std::string Text;
    if (!Take(From, Text))
        return false;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
    return Error == std::errc() && End == Text.data() + Text.size() && Number >= 0;
}

// Each step tells whether it decided: a file that could not be looked at or
// compared now (a failing disk) leaves the record for the next try.

// The entry is whole: what was left is making sure of it and taking the source
// away, if it is still there and the same file or the same bytes.
// The catalogue's own name is put on the disk too: the killed import may
// have made it. A source whose name now holds another file stays.
bool Complete(TCatalogueAppend& Catalogue, const TImportRecord& Record, const std::string& Target,
              const TProgramFolder& Program)
{
    if (Catalogue.Sync() != TFileFault::None)
        return false;
    SyncFolderOf(Program.Catalogue());
    if (Record.KeepSource)
        return true;
    switch (KindOf(Record.Source)) {
    case TNameKind::Missing: return true;
    case TNameKind::Unknown: return false;
    default: break;
    }
    switch (MatchFiles(Record.Source, Target)) {
    case TFileMatch::Same: return RemoveFileDurably(Record.Source) == TFileFault::None;
    case TFileMatch::Different: return true;
    case TFileMatch::Unknown: return false;
    }
    return false;
}

// The entry is not whole: the catalogue gets its old bytes back and Files
// loses the file, which is still at its source.
bool Revert(TCatalogueAppend& Catalogue, const TImportRecord& Record, const std::string& Target, bool TargetThere)
{
    if (Catalogue.Undo(Record.Entry) != TFileFault::None)
        return false;
    return !TargetThere || RemoveFileDurably(Target) == TFileFault::None;
}

// The entry was not written. The file in Files goes only while its source
// still holds it; taken from its source meanwhile, or its source's name now
// holding another file, the file in Files is the one copy, and is listed.
// A link or anything else in the add-on's place is not the import's.
bool FinishUnwritten(TCatalogueAppend& Catalogue, const TImportRecord& Record, const std::string& Target, bool& Listed)
{
    Listed = false;
    switch (KindOf(Target)) {
    case TNameKind::Unknown: return false;
    case TNameKind::RegularFile: break;
    default: return Revert(Catalogue, Record, Target, false);
    }
    bool OneCopy = false;
    switch (KindOf(Record.Source)) {
    case TNameKind::Unknown: return false;
    case TNameKind::Missing: OneCopy = true; break;
    default:
        switch (MatchFiles(Record.Source, Target)) {
        case TFileMatch::Unknown: return false;
        case TFileMatch::Same: break;
        case TFileMatch::Different: OneCopy = true; break;
        }
    }
    if (OneCopy) {
        // What a cut write left of the entry goes first.
        Listed = Catalogue.Undo(Record.Entry) == TFileFault::None
                 && Catalogue.Append(Record.Title, Record.Target) == TFileFault::None;
        return Listed;
    }
    return Revert(Catalogue, Record, Target, true);
}

} // namespace

std::string RecordBytes(const TImportRecord& Record)
{
    std::string Bytes(Heading);
    for (const std::string* Field : {&Record.Source, &Record.Target, &Record.Title})
        Put(Bytes, *Field);
    Put(Bytes, Record.KeepSource ? "1" : "0");
    Put(Bytes, Record.CatalogueCreated ? "1" : "0");
    Put(Bytes, std::to_string(Record.Entry.WritePos));
    Put(Bytes, Record.Entry.OldTail);
    Put(Bytes, Record.Entry.Bytes);
    Put(Bytes, std::to_string(Checksum(Bytes)));
    return Bytes;
}

bool ParseRecord(std::string_view Bytes, TImportRecord& Record)
{
    if (!Bytes.starts_with(Heading))
        return false;
    std::string_view Rest = Bytes.substr(Heading.size());
    std::string KeepSource, Created, Sum;
    long long WritePos = 0;
    if (!Take(Rest, Record.Source) || !Take(Rest, Record.Target) || !Take(Rest, Record.Title) || !Take(Rest, KeepSource)
        || !Take(Rest, Created) || !TakeNumber(Rest, WritePos) || !Take(Rest, Record.Entry.OldTail)
        || !Take(Rest, Record.Entry.Bytes))
        return false;
    const std::string_view Summed = Bytes.substr(0, Bytes.size() - Rest.size());
    if (!Take(Rest, Sum) || !Rest.empty() || Sum != std::to_string(Checksum(Summed)))
        return false;
    Record.KeepSource = KeepSource == "1";
    Record.CatalogueCreated = Created == "1";
    Record.Entry.WritePos = WritePos;
    // A record names only an add-on file in Files, never a path elsewhere.
    return !Record.Target.empty() && Record.Target.find(PathDelim) == std::string::npos && Record.Target[0] != '.';
}

// Which way it goes depends on where the file is and how far the entry got:
// the file must stay at its source, or in Files under a whole entry.
TRecovery FinishRecordedImport(TCatalogueAppend& Catalogue, const TProgramFolder& Program)
{
    const std::string RecordPath = Program.ImportRecord();
    const TResult<std::string> Read = ReadSmallFile(RecordPath);
    switch (Read.Fault) {
    case TFileFault::None: break;
    case TFileFault::NotFound:
    case TFileFault::FolderMissing:
        // A copy that a killed import, or a failed removal, left unnamed:
        // the lock held, no other import is writing it.
        RemoveFile(Program.ImportCopy());
        return TRecovery::NoRecord;
    default:
        // Unreadable now, or not a file of the import's own (a link to
        // another file): neither acted on nor removed.
        return TRecovery::Kept;
    }
    TRecovery Outcome = TRecovery::Settled;
    TImportRecord Record;
    // One cut short by a power cut was never acted on.
    if (ParseRecord(Read.Value, Record)) {
        const std::string Target = Program.InFiles(Record.Target);
        bool Decided = true;
        switch (Catalogue.StateOf(Record.Entry)) {
        case TEntryState::Written:
            // The file came in before its entry was written; without it in
            // Files (taken away by hand, or a link put there) the entry is
            // left to name nothing rather than the catalogue cut.
            switch (KindOf(Target)) {
            case TNameKind::RegularFile: Decided = Complete(Catalogue, Record, Target, Program); break;
            case TNameKind::Unknown: Decided = false; break;
            default: break;
            }
            break;
        case TEntryState::NotWritten: {
            bool Listed = false;
            Decided = FinishUnwritten(Catalogue, Record, Target, Listed);
            if (Decided && !Listed && Record.CatalogueCreated)
                Outcome = TRecovery::Undone;
            break;
        }
        case TEntryState::Unknown:
            // Changed by hand or by another program since: nothing is cut,
            // and no file removed, on a guess.
            break;
        case TEntryState::Unread: Decided = false; break;
        }
        if (!Decided)
            return TRecovery::Kept;
    }
    RemoveFile(Program.ImportCopy());
    if (RemoveFileDurably(RecordPath) != TFileFault::None)
        return TRecovery::Kept;
    return Outcome;
}
