#pragma once
// The record an import keeps in Files while it brings one file in: what it is
// about to do, put on the disk before the first step, removed once the last
// step is on the disk. A program killed, or a machine that lost its power, in
// between leaves it behind, and the next import or start finishes or undoes
// the work from it. A collection without one is read as it always was.

#include "data/CatalogueAppend.h"
#include "data/ProgramFolder.h"

#include <string>
#include <string_view>

struct TImportRecord {
    // The chosen file's full path, where it goes back to.
    std::string Source;
    // Its name in Files, and the title its entry gives it.
    std::string Target;
    std::string Title;
    // A copy that leaves the source where it is (a chosen symbolic link).
    bool KeepSource = false;
    // The import made the catalogue, which goes again when undone empty.
    bool CatalogueCreated = false;
    TEntryPlan Entry;
};

std::string RecordBytes(const TImportRecord& Record);
// False for anything but a whole record: one cut short by a power cut was
// never acted on, as nothing is done before it is on the disk.
bool ParseRecord(std::string_view Bytes, TImportRecord& Record);

enum class TRecovery {
    NoRecord,
    Settled, // finished or undone, the record removed
    Undone,  // undone, and the import had made the catalogue, which then has no reason to be
    Kept,    // not decided (a disk that failed now, a link in the record's place): the record stays for the next try
};

// With the catalogue locked: finishes or undoes the import that a record left
// behind names, then removes the record, and a copy that was never named.
TRecovery FinishRecordedImport(TCatalogueAppend& Catalogue, const TProgramFolder& Program);
