/*
 * Holds the reading state and builds full paths from ProgramDir, which has to be set before either
 * path function is called.
 */
#include "view/ReadingState.h"

#include "data/ProgramFolder.h"

std::string ProgramDir;
int32_t TopicIndex = 0;
std::string TopicFile;
int32_t CurrentPage = 0;
int32_t LastPage = 0;
TTopicFileTable TopicFiles;

std::string CataloguePath() { return TProgramFolder(ProgramDir).Catalogue(); }

std::string TopicPath(const std::string& StoredName) { return TProgramFolder(ProgramDir).TopicPath(StoredName); }
