/*
 * Turns the step that stopped an import and the fault met there into one Russian phrase without a
 * final period. FaultText picks by step first: some steps have fixed words, while the catalogue,
 * moving and copying steps look the fault up in a table of their own, because the same fault needs
 * different words in each. Each table ends in a general phrase, so a fault without its own words
 * still yields text.
 */
#include "import/ImportFault.h"

namespace {

std::string CatalogueText(TFileFault Fault)
{
    switch (Fault) {
    case TFileFault::WriteDenied: return "нет прав на запись в файл Appendix.lst";
    case TFileFault::ReadDenied:
    case TFileFault::NotRegular: return "файл Appendix.lst не читается";
    case TFileFault::Busy: return "файл Appendix.lst занят другой программой";
    case TFileFault::NoSpace: return "нет места на диске";
    case TFileFault::SymbolicLink: return "файл Appendix.lst является символической ссылкой";
    default: return "не удалось записать Appendix.lst";
    }
}

std::string MoveText(TFileFault Fault)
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

// WriteDenied has no case here, so it gets the general phrase.
std::string CopyText(TFileFault Fault)
{
    switch (Fault) {
    case TFileFault::ReadDenied: return "нет прав на чтение файла";
    case TFileFault::NoSpace: return "нет места на диске";
    case TFileFault::NotRegular: return "это не обычный файл";
    default: return "не удалось скопировать файл";
    }
}

} // namespace

std::string FaultText(const TImportFault& Fault)
{
    switch (Fault.Step) {
    case TImportStep::Choosing:
        // Tested before the fault: Refusal sets Failed along with OwnFile, which would otherwise
        // read as "not a regular file".
        if (Fault.OwnFile)
            return "это файл самой программы";
        return Fault.Fault == TFileFault::NotFound ? "файл не найден" : "это не обычный файл";
    case TImportStep::ReadingTitle: return "не удалось прочитать файл";
    case TImportStep::LeavingFolder: return MoveText(TFileFault::SourceFolderDenied);
    case TImportStep::Catalogue:
    case TImportStep::ProgramFolder: {
        const std::string Text = Fault.Step == TImportStep::ProgramFolder ? "нет прав на запись в папку программы"
                                                                          : CatalogueText(Fault.Fault);
        // BringIn fills the name only when the new file could not be removed from Files after a
        // failed entry write. NoSpace with an empty name gives just "нет места на диске"; with a
        // name, the file's whereabouts follow after a semicolon.
        if (Fault.Name.empty())
            return Text;
        return Text + "; файл остался в папке Files под именем " + Fault.Name;
    }
    case TImportStep::ReadingCatalogue: return "не удалось прочитать Appendix.lst";
    case TImportStep::Recovering:
        return Fault.Fault == TFileFault::SymbolicLink
                   ? "файл Files/.import-record является символической ссылкой"
                   : "не удалось завершить прерванное добавление (Files/.import-record)";
    case TImportStep::Moving: return MoveText(Fault.Fault);
    case TImportStep::FindingOldFile: return "файла нет в папке Files старой версии";
    case TImportStep::Waiting: return "не удалось создать папку " + Fault.Name;
    case TImportStep::Copying: return CopyText(Fault.Fault);
    }
    // Reached only by a step without a case above; it is worded as a failed move.
    return MoveText(Fault.Fault);
}
