#pragma once
// Why a chosen file was left where it was: the step that stopped it and the
// fault it met there. The words the user is told are made from it only where
// they are shown (FaultText).

#include "system/SystemServices.h"

#include <string>
#include <utility>

enum class TImportStep {
    Choosing,         // the chosen file itself: missing, not a file, or one of the program's own
    ReadingTitle,     // the chosen file could not be read as far as its title
    LeavingFolder,    // the chosen file may not be taken out of its folder
    Catalogue,        // opening or writing the catalogue
    ReadingCatalogue, // the catalogue's size or end could not be read
    ProgramFolder,    // the program folder may not be written
    Recovering,       // what an import killed before left could not be settled now
    Moving,           // the file's way into Files
    // The upgrade's own steps.
    FindingOldFile, // the old folder's catalogue names a file that is not there
    Waiting,        // the folder where copies wait could not be made
    Copying,        // the copy out of the old folder
};

struct TImportFault {
    TImportStep Step = TImportStep::Moving;
    TFileFault Fault = TFileFault::Failed;
    // Choosing: the chosen file is one of the program's own.
    bool OwnFile = false;
    // A name that goes into the words: the add-on name under which a file
    // stayed in Files after a failed catalogue write, or the folder that could
    // not be made.
    std::string Name;
};

// The fault met at Step, with the name its words need, if any.
inline TImportFault FaultAt(TImportStep Step, TFileFault Met = TFileFault::Failed, std::string Name = {})
{
    return {.Step = Step, .Fault = Met, .OwnFile = false, .Name = std::move(Name)};
}

// The user's words for it, without a period at the end.
std::string FaultText(const TImportFault& Fault);
