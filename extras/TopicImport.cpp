#include "TopicImport.h"

#include "CatalogueAppend.h"
#include "ErrorBox.h"
#include "SystemServices.h"
#include "TextOps.h"
#include "TopicFile.h"

#include <cstdint>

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

// A symbolic link stays where the user has it, and Files gets the file it
// points to: a link moved into Files would point elsewhere, or nowhere.
TFileFault Bring(const std::string& Chosen, const std::string& Target, bool Copy)
{
    return Copy ? CopyFileOrSayWhy(Chosen, Target) : MoveFileOrSayWhy(Chosen, Target);
}

bool TakeBack(const std::string& Chosen, const std::string& Target, bool Copied)
{
    return Copied ? RemoveFile(Target) : MoveFile(Target, Chosen);
}

// One file, whole or not at all: the catalogue is opened and locked before
// the file is touched, and once the file is in, an entry that cannot be
// written sends it back. Returns why it was not imported; empty when it was.
std::string ImportTopic(const std::string& Chosen, const std::string& ProgramDir)
{
    if (std::string Refused = Refusal(Chosen, ProgramDir); !Refused.empty())
        return Refused;
    const std::string Title = ReadTopicName(Chosen);
    TCatalogueAppend Catalogue;
    if (const TFileFault Fault = Catalogue.Open(CataloguePath(ProgramDir), true); Fault != TFileFault::None)
        return CatalogueFault(Fault, ProgramDir);
    const int64_t N = FreeAddonNumber(ProgramDir);
    const std::string Target = AddonPath(ProgramDir, N);
    const bool Copy = IsSymbolicLink(Chosen);
    if (const TFileFault Fault = Bring(Chosen, Target, Copy); Fault != TFileFault::None)
        return MoveFault(Fault);
    const TFileFault Fault = Catalogue.Append(Title, AddonName(N));
    if (Fault == TFileFault::None)
        return {};
    if (!TakeBack(Chosen, Target, Copy))
        return CatalogueFault(Fault, ProgramDir) + "; файл остался в папке Files под именем " + AddonName(N);
    return CatalogueFault(Fault, ProgramDir);
}

} // namespace

std::vector<TNotImported> ImportFiles(const std::vector<std::string>& Chosen, const std::string& ProgramDir)
{
    std::vector<TNotImported> Left;
    for (const std::string& Path : Chosen)
        if (std::string Reason = ImportTopic(Path, ProgramDir); !Reason.empty())
            Left.push_back({BaseName(Path), std::move(Reason)});
    return Left;
}

// The box puts the period after the last line; the others get theirs here.
std::string NotImportedMessage(const std::vector<TNotImported>& Files)
{
    std::string Message;
    for (const TNotImported& File : Files) {
        if (!Message.empty())
            Message += ".\n";
        Message += "Файл не добавлен: " + File.Name + " — " + File.Reason;
    }
    return Message;
}

void ImportTopics(TOpenDialog& Dialog, const std::string& ProgramDir)
{
    if (!Dialog.Execute())
        return;
    // The list is taken once; each file is done with before the next is read.
    const std::vector<TNotImported> Left = ImportFiles(Dialog.Files(), ProgramDir);
    if (!Left.empty())
        ShowErrorBox(NotImportedMessage(Left));
}
