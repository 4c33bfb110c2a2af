#pragma once
// One entry added to the end of the catalogue completely or not at all. The
// catalogue is opened and locked before anything else is done, so that a
// caller learns first whether the entry can be written, and a write that fails
// half way is undone: the catalogue then holds exactly the bytes it held.

#include "LockedFile.h"

#include <string>

class TCatalogueAppend {
public:
    TCatalogueAppend() = default;
    ~TCatalogueAppend() { Close(); }
    TCatalogueAppend(const TCatalogueAppend&) = delete;
    TCatalogueAppend& operator=(const TCatalogueAppend&) = delete;

    // Opens and locks the catalogue, by the same open as every append; a
    // missing one is created when CreateMissing.
    TFileFault Open(const std::string& CataloguePath, bool CreateMissing);
    // Writes the title line and the file-name line at the end, by the append
    // rules of the program's text files, and puts them on the disk.
    TFileFault Append(const std::string& Title, const std::string& Name);
    // Releases the catalogue. One that Open created and that got no entry is
    // removed again, so a failed import leaves no trace.
    void Close();

private:
    TLockedFile File;
    bool Appended = false;
};
