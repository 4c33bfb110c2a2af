#include "extras/ImportRecord.h"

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

std::string FilesPath(const std::string& ProgramDir, const std::string& Name)
{
    return ProgramDir + "Files" + PathDelim + Name;
}

// The entry is whole: what was left is making sure of it and taking the source
// away, if it is still there and the same file or the same bytes.
// The catalogue's own name is put on the disk too: the killed import may
// have made it.
bool Complete(TCatalogueAppend& Catalogue, const TImportRecord& Record, const std::string& Target,
              const std::string& ProgramDir)
{
    if (Catalogue.Sync() != TFileFault::None)
        return false;
    SyncFolderOf(ProgramDir + "Appendix.lst");
    if (!Record.KeepSource && NameTaken(Record.Source) && SameFileOrEqualCopy(Record.Source, Target))
        return RemoveFileDurably(Record.Source) == TFileFault::None;
    return true;
}

// The entry is not whole: the catalogue gets its old bytes back and Files
// loses the file, which is still at its source.
bool Revert(TCatalogueAppend& Catalogue, const TImportRecord& Record, const std::string& Target)
{
    if (Catalogue.Undo(Record.Entry) != TFileFault::None)
        return false;
    if (RegularFileExists(Target) && SameFileOrEqualCopy(Record.Source, Target))
        return RemoveFileDurably(Target) == TFileFault::None;
    return true;
}

} // namespace

std::string ImportRecordPath(const std::string& ProgramDir)
{
    return FilesPath(ProgramDir, ".import-record");
}

std::string ImportCopyPath(const std::string& ProgramDir)
{
    return FilesPath(ProgramDir, ".import-copy");
}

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
    if (!Take(Rest, Record.Source) || !Take(Rest, Record.Target) || !Take(Rest, Record.Title)
        || !Take(Rest, KeepSource) || !Take(Rest, Created) || !TakeNumber(Rest, WritePos)
        || !Take(Rest, Record.Entry.OldTail) || !Take(Rest, Record.Entry.Bytes))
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
bool FinishRecordedImport(TCatalogueAppend& Catalogue, const std::string& ProgramDir)
{
    const std::string RecordPath = ImportRecordPath(ProgramDir);
    if (!NameTaken(RecordPath))
        return false;
    bool Undone = false;
    // A step that fails now (a disk that went read-only, say) keeps the
    // record for the next try.
    bool Settled = true;
    std::string Bytes;
    TImportRecord Record;
    if (ReadSmallFile(RecordPath, Bytes) && ParseRecord(Bytes, Record)) {
        const std::string Target = FilesPath(ProgramDir, Record.Target);
        switch (Catalogue.StateOf(Record.Entry)) {
        case TEntryState::Written:
            // The file came in before its entry was written; without it in
            // Files (taken away by hand) the entry is left to name nothing
            // rather than the catalogue cut.
            if (RegularFileExists(Target))
                Settled = Complete(Catalogue, Record, Target, ProgramDir);
            break;
        case TEntryState::NotWritten:
            // Taken from its source by someone else meanwhile: the one copy
            // stays in Files, and is listed.
            if (RegularFileExists(Target) && !NameTaken(Record.Source)) {
                Settled = Catalogue.Append(Record.Title, Record.Target) == TFileFault::None;
            } else {
                Settled = Revert(Catalogue, Record, Target);
                Undone = Settled && Record.CatalogueCreated;
            }
            break;
        case TEntryState::Unknown:
            // Changed by hand or by another program since: nothing is cut,
            // and no file removed, on a guess.
            break;
        }
    }
    if (!Settled)
        return false;
    RemoveFile(ImportCopyPath(ProgramDir));
    RemoveFileDurably(RecordPath);
    return Undone;
}
