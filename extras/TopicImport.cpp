#include "extras/TopicImport.h"

#include "data/CatalogueAppend.h"
#include "data/TextOps.h"
#include "data/TopicFile.h"
#include "extras/ImportRecord.h"
#include "system/SystemServices.h"
#include "system/TextCodec.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

std::string AddonName(int64_t N)
{
    return "addon" + IntToText(N) + ".jkb";
}

std::string AddonPath(const std::string& ProgramDir, int64_t N)
{
    return ProgramDir + "Files" + PathDelim + AddonName(N);
}

std::string CataloguePath(const std::string& ProgramDir)
{
    return ProgramDir + "Appendix.lst";
}

// The smallest number whose name nothing bears now, so a gap left by a deleted
// add-on file is filled first. A folder, a pipe or a link that points nowhere
// takes the name as well as a file does: the move would not replace it.
int64_t FreeAddonNumber(const std::string& ProgramDir)
{
    int64_t N = 0;
    while (NameTaken(AddonPath(ProgramDir, N)))
        ++N;
    return N;
}

std::string BaseName(const std::string& Path)
{
    return Path.substr(Path.rfind(PathDelim) + 1);
}

// What is refused before anything is opened: a pipe must not be read, and the
// program's own files must not vanish into Files.
std::string Refusal(const std::string& Chosen, const std::string& ProgramDir)
{
    if (!NameTaken(Chosen))
        return "файл не найден";
    if (!RegularFileExists(Chosen))
        return "это не обычный файл";
    if (SameFile(Chosen, CataloguePath(ProgramDir)) || SameFile(Chosen, ExecutablePath()))
        return "это файл самой программы";
    return {};
}

// A catalogue that may not be written is, as a rule, part of a program folder
// that may not be: the user is told which of the two to mend.
std::string CatalogueFault(TFileFault Fault, const std::string& ProgramDir)
{
    switch (Fault) {
    case TFileFault::WriteDenied:
        return MayWrite(ProgramDir) ? "нет прав на запись в файл Appendix.lst" : "нет прав на запись в папку программы";
    case TFileFault::ReadDenied:
    case TFileFault::NotRegular: return "файл Appendix.lst не читается";
    case TFileFault::Busy: return "файл Appendix.lst занят другой программой";
    case TFileFault::NoSpace: return "нет места на диске";
    case TFileFault::SymbolicLink: return "файл Appendix.lst является символической ссылкой";
    default: return "не удалось записать Appendix.lst";
    }
}

std::string MoveFault(TFileFault Fault)
{
    switch (Fault) {
    case TFileFault::NotFound: return "файл не найден";
    case TFileFault::FolderMissing: return "нет папки Files";
    case TFileFault::NotRegular: return "это не обычный файл";
    case TFileFault::ReadDenied: return "нет прав на чтение файла";
    case TFileFault::WriteDenied: return "нет прав на запись в папку Files";
    case TFileFault::SourceFolderDenied: return "нет прав на запись в папку, где лежит файл";
    case TFileFault::NoSpace: return "нет места на диске";
    default: return "не удалось переместить файл";
    }
}

std::string FolderOf(const std::string& Path)
{
    const size_t Slash = Path.rfind(PathDelim);
    return Slash == 0 ? std::string(1, PathDelim) : Path.substr(0, Slash);
}

// The steps of one file after the catalogue is locked, in an order that keeps
// the chosen file at its source, or in Files under a whole entry, at every
// moment (for a moment at both): the record first, then the file's second
// name in Files (a hard link, or a copy renamed once it is on the disk), then
// the entry, then the source goes, then the record. Each step is on the disk
// before the next one starts. A step that fails undoes those before it.
std::string BringIn(TCatalogueAppend& Catalogue, const std::string& Chosen, const std::string& Title,
                    const std::string& ProgramDir)
{
    const int64_t N = FreeAddonNumber(ProgramDir);
    const std::string Target = AddonPath(ProgramDir, N);
    const std::string RecordPath = ImportRecordPath(ProgramDir);
    TImportRecord Record{.Source = Chosen, .Target = AddonName(N), .Title = Title,
                         .KeepSource = IsSymbolicLink(Chosen), .CatalogueCreated = Catalogue.Created(), .Entry = {}};
    if (const TFileFault Fault = Catalogue.Plan(Title, Record.Target, Record.Entry); Fault != TFileFault::None)
        return Fault == TFileFault::Failed ? "не удалось прочитать Appendix.lst" : CatalogueFault(Fault, ProgramDir);
    if (const TFileFault Fault = WriteNewFileDurably(RecordPath, RecordBytes(Record)); Fault != TFileFault::None)
        return MoveFault(Fault);
    const std::string CopyPath = ImportCopyPath(ProgramDir);
    if (const TFileFault Fault = LinkOrCopyFileOrSayWhy(Chosen, Target, CopyPath, Record.KeepSource);
        Fault != TFileFault::None) {
        RemoveFileDurably(RecordPath);
        return MoveFault(Fault);
    }
    if (const TFileFault Fault = Catalogue.Write(Record.Entry); Fault != TFileFault::None) {
        // Write has put the old bytes back, unless the disk let it not; then
        // the record stays too, for the next start to try again.
        if (RemoveFileDurably(Target) != TFileFault::None)
            return CatalogueFault(Fault, ProgramDir) + "; файл остался в папке Files под именем " + AddonName(N);
        if (Catalogue.HoldsOldEnd(Record.Entry))
            RemoveFileDurably(RecordPath);
        return CatalogueFault(Fault, ProgramDir);
    }
    if (!Record.KeepSource) {
        if (const TFileFault Fault = RemoveFileDurably(Chosen); Fault != TFileFault::None) {
            // The source cannot go after all (a folder whose sticky bit keeps
            // others' files, say): it stays the one copy.
            if (Catalogue.Undo(Record.Entry) == TFileFault::None && RemoveFileDurably(Target) == TFileFault::None)
                RemoveFileDurably(RecordPath);
            return MoveFault(Fault);
        }
    }
    // Not waited for: a record that a power cut brings back finds the entry
    // whole and the source gone, and is only removed again.
    RemoveFile(RecordPath);
    return {};
}

// One file, whole or not at all: the catalogue is opened and locked before
// the file is touched, and whatever an import killed before left is finished
// or undone first, so that its number is free or listed.
std::string ImportTopic(const std::string& Chosen, const std::string& ProgramDir)
{
    if (std::string Refused = Refusal(Chosen, ProgramDir); !Refused.empty())
        return Refused;
    // Known before anything is written: a file that may not leave its folder.
    if (!IsSymbolicLink(Chosen) && !MayWrite(FolderOf(Chosen)))
        return MoveFault(TFileFault::SourceFolderDenied);
    // A file that a failing disk lets be read only in part would be listed
    // under a title that is not its own.
    std::string Title;
    if (!ReadTopicName(Chosen, Title))
        return "не удалось прочитать файл";
    TCatalogueAppend Catalogue;
    if (const TFileFault Fault = Catalogue.Open(CataloguePath(ProgramDir), true); Fault != TFileFault::None)
        return CatalogueFault(Fault, ProgramDir);
    if (FinishRecordedImport(Catalogue, ProgramDir) == TRecovery::Kept)
        return KindOf(ImportRecordPath(ProgramDir)) == TNameKind::SymbolicLink
            ? "файл Files/.import-record является символической ссылкой"
            : "не удалось завершить прерванное добавление (Files/.import-record)";
    return BringIn(Catalogue, Chosen, Title, ProgramDir);
}

} // namespace

std::vector<TNotImported> ImportFiles(const std::vector<std::string>& Chosen, const std::string& ProgramDir)
{
    // Once before the first file, so that even a file that comes no further
    // than the refusals finds the collection settled.
    FinishInterruptedImport(ProgramDir);
    std::vector<TNotImported> Left;
    for (const std::string& Path : Chosen)
        if (std::string Reason = ImportTopic(Path, ProgramDir); !Reason.empty())
            Left.push_back({BaseName(Path), std::move(Reason)});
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
        Message += "Файл не добавлен: " + ShownName(File.Name) + " — " + File.Reason;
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
    const std::string Catalogue = CataloguePath(ProgramDir);
    std::error_code Unknown;
    const bool EmptyCatalogue = std::filesystem::file_size(Catalogue, Unknown) == 0 && !Unknown;
    if (!NameTaken(ImportRecordPath(ProgramDir)) && !NameTaken(ImportCopyPath(ProgramDir)) && !EmptyCatalogue)
        return;
    TCatalogueAppend Locked;
    if (Locked.Open(Catalogue, true) == TFileFault::None && FinishRecordedImport(Locked, ProgramDir) != TRecovery::Kept)
        Locked.RemoveIfEmpty();
}
