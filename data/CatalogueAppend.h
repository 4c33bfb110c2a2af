#pragma once
// One entry added to the end of the catalogue completely or not at all. The
// catalogue is opened and locked before anything else is done, so that a
// caller learns first whether the entry can be written, and a write that fails
// half way is undone: the catalogue then holds exactly the bytes it held.

#include "system/LockedFile.h"

#include <string>

// Where an entry goes and what it replaces there: enough to write it, and to
// put the old bytes back, also after a crash, from a record of the plan.
struct TEntryPlan {
    // Where the entry's first byte goes: the old end, or where a Ctrl-Z stood.
    long long WritePos = 0;
    // The old bytes from WritePos to the end (a Ctrl-Z and what followed it),
    // which the entry replaces; they are no part of the text as it is read.
    std::string OldTail;
    // The entry as written at WritePos.
    std::string Bytes;
};

// What the catalogue holds where a planned entry goes.
enum class TEntryState {
    Written,    // the whole entry
    NotWritten, // the old bytes, all or some of them, or a part of the entry
    Unknown,    // something else: changed by someone else since
    Unread,     // not known now: the catalogue could not be read
};

class TCatalogueAppend {
public:
    TCatalogueAppend() = default;
    ~TCatalogueAppend() { Close(); }
    TCatalogueAppend(const TCatalogueAppend&) = delete;
    TCatalogueAppend& operator=(const TCatalogueAppend&) = delete;

    // Opens and locks the catalogue, by the same open as every append; a
    // missing one is created when CreateMissing.
    TFileFault Open(const std::string& CataloguePath, bool CreateMissing);
    // Whether Open made the catalogue.
    bool Created() const { return File.Created(); }
    // Writes the title line and the file-name line at the end, by the append
    // rules of the program's text files, and puts them on the disk.
    TFileFault Append(const std::string& Title, const std::string& Name);

    // Append in its steps, for a caller that records the plan first.
    TFileFault Plan(const std::string& Title, const std::string& Name, TEntryPlan& Plan) const;
    // Cuts the old tail away (on the disk before the entry is written, so no
    // stale byte can follow the entry), writes the entry, puts it on the disk.
    // A failure puts the old bytes back.
    TFileFault Write(const TEntryPlan& Plan);
    // Takes the entry, or what was written of it, away again and puts the old
    // tail back.
    TFileFault Undo(const TEntryPlan& Plan);
    TEntryState StateOf(const TEntryPlan& Plan) const;
    // Whether the catalogue ends as before the plan: its old tail after
    // WritePos, and nothing more.
    bool HoldsOldEnd(const TEntryPlan& Plan) const;
    // Puts what the catalogue holds on the disk (an entry found whole after a
    // crash may not be there yet).
    TFileFault Sync();

    // Removes a catalogue that holds nothing, as one made for an import that
    // was then undone, or killed before it wrote its record.
    void RemoveIfEmpty();

    // Releases the catalogue. One that Open created and that got no entry is
    // removed again, so a failed import leaves no trace.
    void Close();

private:
    TLockedFile File;
    std::string Path;
    bool Appended = false;
};
