/*
 * Joins names to Folder to build the program's paths, and makes and recognises addon file names.
 */
#include "data/ProgramFolder.h"

#include "data/TextOps.h"
#include "system/SystemServices.h"

#include <regex>

std::string ProgramDirOf(const std::string& ExecutablePath)
{
    std::string Dir = ExecutablePath;
    // The delimiter stays, so a name can be appended directly; without one the result is empty.
    while (!Dir.empty() && Dir.back() != PathDelim)
        Dir = CutText(1, static_cast<int>(Dir.size()) - 1, Dir);
    return Dir;
}

// Folder must already end with the delimiter.
std::string TProgramFolder::Catalogue() const { return Folder + "Appendix.lst"; }

std::string TProgramFolder::Files() const { return Folder + "Files"; }

std::string TProgramFolder::InFiles(const std::string& Name) const { return Files() + PathDelim + Name; }

std::string TProgramFolder::TopicPath(const std::string& StoredName) const
{
    return InFiles(NativeFileName(StoredName));
}

std::string TProgramFolder::AddonName(int64_t N) { return "addon" + IntToText(N) + ".jkb"; }

bool TProgramFolder::IsAddonName(const std::string& StoredName)
{
    // Letter case is ignored, but leading zeros are refused: ADDON10.JKB matches, addon010.jkb
    // does not.
    static const std::regex Addon("addon(0|[1-9][0-9]*)\\.jkb", std::regex::icase);
    return std::regex_match(StoredName, Addon);
}
