#include "import/TopicImport.h"

#include "data/CatalogueAppend.h"
#include "data/ProgramFolder.h"
#include "data/TopicFile.h"
#include "import/ImportRecord.h"
#include "system/SystemServices.h"
#include "system/TextCodec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The smallest number whose name nothing bears now, so a gap left by a deleted
// add-on file is filled first. A folder, a pipe or a link that points nowhere
// takes the name as well as a file does: the move would not replace it.
int64_t FreeAddonNumber(const TProgramFolder& Program)
{
    int64_t N = 0;
    while (NameTaken(Program.AddonPath(N)))
        ++N;
    return N;
}

// What is refused before anything is opened: a pipe must not be read, and the
// program's own files must not vanish into Files.
std::optional<TImportFault> Refusal(const std::string& Chosen, const TProgramFolder& Program)
{
    if (!NameTaken(Chosen))
        return FaultAt(TImportStep::Choosing, TFileFault::NotFound);
    if (!RegularFileExists(Chosen))
        return FaultAt(TImportStep::Choosing, TFileFault::NotRegular);
    if (SameFile(Chosen, Program.Catalogue()) || SameFile(Chosen, ExecutablePath()))
        return TImportFault{.Step = TImportStep::Choosing, .Fault = TFileFault::Failed, .OwnFile = true, .Name = {}};
    return std::nullopt;
}

// A catalogue that may not be written is, as a rule, part of a program folder
// that may not be: the user is told which of the two to mend.
TImportFault CatalogueFault(TFileFault Met, const TProgramFolder& Program)
{
    if (Met == TFileFault::WriteDenied && !MayWrite(Program.Dir()))
        return FaultAt(TImportStep::ProgramFolder, Met);
    return FaultAt(TImportStep::Catalogue, Met);
}

// The steps of one file after the catalogue is locked, in an order that keeps
// the chosen file at its source, or in Files under a whole entry, at every
// moment (for a moment at both): the record first, then the file's second
// name in Files (a hard link, or a copy renamed once it is on the disk), then
// the entry, then the source goes, then the record. Each step is on the disk
// before the next one starts. A step that fails undoes those before it.
std::optional<TImportFault> BringIn(TCatalogueAppend& Catalogue, const std::string& Chosen, const std::string& Title,
                                    const TProgramFolder& Program)
{
    const int64_t N = FreeAddonNumber(Program);
    const std::string Target = Program.AddonPath(N);
    const std::string RecordPath = Program.ImportRecord();
    TImportRecord Record{.Source = Chosen,
                         .Target = TProgramFolder::AddonName(N),
                         .Title = Title,
                         .KeepSource = IsSymbolicLink(Chosen),
                         .CatalogueCreated = Catalogue.Created(),
                         .Entry = {}};
    if (const TFileFault Met = Catalogue.Plan(Title, Record.Target, Record.Entry); Met != TFileFault::None)
        return Met == TFileFault::Failed ? FaultAt(TImportStep::ReadingCatalogue) : CatalogueFault(Met, Program);
    if (const TFileFault Met = WriteNewFileDurably(RecordPath, RecordBytes(Record)); Met != TFileFault::None)
        return FaultAt(TImportStep::Moving, Met);
    if (const TFileFault Met = LinkOrCopyFile(Chosen, Target, Program.ImportCopy(), Record.KeepSource);
        Met != TFileFault::None) {
        RemoveFileDurably(RecordPath);
        return FaultAt(TImportStep::Moving, Met);
    }
    if (const TFileFault Met = Catalogue.Write(Record.Entry); Met != TFileFault::None) {
        // Write has put the old bytes back, unless the disk let it not; then
        // the record stays too, for the next start to try again.
        TImportFault Told = CatalogueFault(Met, Program);
        if (RemoveFileDurably(Target) != TFileFault::None) {
            Told.Name = Record.Target;
            return Told;
        }
        if (Catalogue.HoldsOldEnd(Record.Entry))
            RemoveFileDurably(RecordPath);
        return Told;
    }
    if (!Record.KeepSource) {
        if (const TFileFault Met = RemoveFileDurably(Chosen); Met != TFileFault::None) {
            // The source cannot go after all (a folder whose sticky bit keeps
            // others' files, say): it stays the one copy.
            if (Catalogue.Undo(Record.Entry) == TFileFault::None && RemoveFileDurably(Target) == TFileFault::None)
                RemoveFileDurably(RecordPath);
            return FaultAt(TImportStep::Moving, Met);
        }
    }
    // Not waited for: a record that a power cut brings back finds the entry
    // whole and the source gone, and is only removed again.
    RemoveFile(RecordPath);
    return std::nullopt;
}

// One file, whole or not at all: the catalogue is opened and locked before
// the file is touched, and whatever an import killed before left is finished
// or undone first, so that its number is free or listed.
std::optional<TImportFault> ImportTopic(const std::string& Chosen, const TProgramFolder& Program)
{
    if (std::optional<TImportFault> Refused = Refusal(Chosen, Program))
        return Refused;
    // Known before anything is written: a file that may not leave its folder.
    if (!IsSymbolicLink(Chosen) && !MayWrite(FolderOf(Chosen)))
        return FaultAt(TImportStep::LeavingFolder, TFileFault::SourceFolderDenied);
    // A file that a failing disk lets be read only in part would be listed
    // under a title that is not its own.
    const TResult<std::string> Title = ReadTopicName(Chosen);
    if (!Title.Ok())
        return FaultAt(TImportStep::ReadingTitle, Title.Fault);
    TCatalogueAppend Catalogue;
    if (const TFileFault Met = Catalogue.Open(Program.Catalogue(), true); Met != TFileFault::None)
        return CatalogueFault(Met, Program);
    if (FinishRecordedImport(Catalogue, Program) == TRecovery::Kept)
        return FaultAt(TImportStep::Recovering, KindOf(Program.ImportRecord()) == TNameKind::SymbolicLink
                                                    ? TFileFault::SymbolicLink
                                                    : TFileFault::Failed);
    return BringIn(Catalogue, Chosen, Title.Value, Program);
}

} // namespace

std::vector<TNotImported> ImportFiles(const std::vector<std::string>& Chosen, const std::string& ProgramDir)
{
    // Once before the first file, so that even a file that comes no further
    // than the refusals finds the collection settled.
    FinishInterruptedImport(ProgramDir);
    const TProgramFolder Program(ProgramDir);
    std::vector<TNotImported> Left;
    for (const std::string& Path : Chosen)
        if (std::optional<TImportFault> Why = ImportTopic(Path, Program))
            Left.push_back({BaseName(Path), std::move(*Why)});
    return Left;
}

namespace {

// A name as the program shows text (code page 1251 unless it is UTF-8), on
// the one line of its file: a line break or another control character in it
// shows as the replacement sign.
std::string ShownName(const std::string& Name)
{
    std::string Shown;
    for (const char C : DisplayUtf8(Name))
        if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F)
            Shown += "\uFFFD";
        else
            Shown += C;
    return Shown;
}

} // namespace

// The box puts the period after the last line; the others get theirs here.
std::string NotImportedMessage(const std::vector<TNotImported>& Files)
{
    std::string Message;
    for (const TNotImported& File : Files) {
        if (!Message.empty())
            Message += ".\n";
        Message += "Файл не добавлен: " + ShownName(File.Name) + " — " + FaultText(File.Why);
    }
    return Message;
}

// An import killed after it made the catalogue and before it wrote its
// record leaves the catalogue empty, which reads as none: it goes too, under
// the lock, so that another copy's import that has just made it and holds it
// is waited for and keeps it. Only a start that finds one of these pays for
// the lock.
void FinishInterruptedImport(const std::string& ProgramDir)
{
    const TProgramFolder Program(ProgramDir);
    std::error_code Unknown;
    const bool EmptyCatalogue = std::filesystem::file_size(Program.Catalogue(), Unknown) == 0 && !Unknown;
    if (!NameTaken(Program.ImportRecord()) && !NameTaken(Program.ImportCopy()) && !EmptyCatalogue)
        return;
    TCatalogueAppend Locked;
    if (Locked.Open(Program.Catalogue(), true) == TFileFault::None
        && FinishRecordedImport(Locked, Program) != TRecovery::Kept)
        Locked.RemoveIfEmpty();
}
