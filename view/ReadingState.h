#pragma once
// The program-wide state of the book, owned by the main window's module.

#include "data/Catalogue.h"

#include <cstdint>
#include <string>

extern std::string ProgramDir; // the executable's folder, ending with PathDelim
extern int32_t TopicIndex;     // row of the current topic in the contents list
extern std::string TopicFile;  // its file name, relative to Files/, as the catalogue stores it
extern int32_t CurrentPage;    // number of the left-hand page
extern int32_t LastPage;       // the current topic's last-page value
extern TTopicFileTable TopicFiles;

// Full paths of the program's files.
std::string CataloguePath();
std::string TopicPath(const std::string& StoredName);
