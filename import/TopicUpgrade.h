#pragma once
// An upgrade that keeps the user's topics: a new version's program folder
// takes the topics of an old one.

#include "import/TopicImport.h"

#include <string>
#include <vector>

// Why nothing of an old folder was looked at.
enum class TUpgradeRefusal {
    None,
    NoCatalogue, // the old folder has no catalogue
    SameFolder,  // the old folder is this one
};

struct TTopicsTaken {
    int Taken = 0;                  // brought in as add-on topics
    int AlreadyHere = 0;            // the new folder has them already
    std::vector<TNotImported> Left; // one per topic that could not come
    TUpgradeRefusal Refused = TUpgradeRefusal::None;
    std::string OldFolder; // the old folder, as it was named
};

// Every topic of the old folder's catalogue that this folder's lacks is
// imported by the import's own rules (a new add-on number, nothing
// overwritten, whole or not at all), from a copy: the old folder is only
// read. A topic is here already when an entry of this catalogue names a file
// of the same bytes, or, for a topic that came with the program (not an
// add-on), the same file name: the new version's own edition of it.
// Both folders end with PathDelim.
TTopicsTaken TakeTopicsFrom(const std::string& OldProgramDir, const std::string& ProgramDir);

// What the user is told: one line per topic that could not come, then the count.
std::string TopicsTakenReport(const TTopicsTaken& Result);
