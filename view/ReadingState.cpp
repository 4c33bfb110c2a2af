/*
 * Holds the reading position shared by the forms and builds file paths by plain appending, so
 * ProgramDir must end in a delimiter.
 */
#include "view/ReadingState.h"

#include "system/SystemServices.h"

std::string ProgramDir;
int32_t TopicIndex = 0;
std::string TopicFile;
int32_t CurrentPage = 0;
int32_t LastPage = 0;
TTopicFileTable TopicFiles;

std::string CataloguePath()
{
    return ProgramDir + "Appendix.lst";
}

std::string TopicPath(const std::string& StoredName)
{
    return ProgramDir + "Files" + PathDelim + NativeFileName(StoredName);
}
