#pragma once
// The program folder's layout: the catalogue beside the executable and the
// topic files in Files, with the names the import keeps there while it works.
// Every path of the program's own files is made here.

#include <cstdint>
#include <string>
#include <utility>

// The folder that holds the executable at ExecutablePath, ending with
// PathDelim: what ProgramDir is.
std::string ProgramDirOf(const std::string& ExecutablePath);

class TProgramFolder {
public:
    // Dir ends with PathDelim, as ProgramDir does.
    explicit TProgramFolder(std::string Dir) : Folder(std::move(Dir)) {}

    const std::string& Dir() const { return Folder; }
    std::string Catalogue() const;
    std::string Files() const;
    // A file in Files under the name it has there.
    std::string InFiles(const std::string& Name) const;
    // A topic file under the name the catalogue stores (see NativeFileName).
    std::string TopicPath(const std::string& StoredName) const;
    std::string AddonPath(int64_t N) const { return InFiles(AddonName(N)); }
    // What the import is about to do, while it does it.
    std::string ImportRecord() const { return InFiles(".import-record"); }
    // Where a copy from another file system is written before it gets its name.
    std::string ImportCopy() const { return InFiles(".import-copy"); }
    // Where an upgrade's copies of an old folder's topics wait to be imported:
    // on the same disk as Files, so that the import's move is a rename.
    std::string WaitingTopics() const { return Folder + ".taking-topics"; }

    // The name an imported topic file gets in Files: "addon" + N + ".jkb".
    static std::string AddonName(int64_t N);
    // Whether a stored name is one that AddonName gives (in any case).
    static bool IsAddonName(const std::string& StoredName);

private:
    std::string Folder;
};
