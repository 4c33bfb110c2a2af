#pragma once
// A program folder written out as a map, for tests that compare every file's
// bytes before and after an import.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

// Relative path -> the file's bytes, or a marker such as Folder.
using TTree = std::map<std::string, std::string>;
inline const std::string Folder = "<folder>";

// A topic file that lists itself under Title.
inline std::string Topic(const std::string& Title)
{
    return "Сборник\r\nNAME: " + Title + "\r\nHEADER\r\nLAST PAGE=1\r\n}\r\n";
}

// Catalogue lines: a title and a file name per entry.
inline std::string Entries(std::initializer_list<std::pair<std::string, std::string>> TitleAndName)
{
    std::string Bytes;
    for (const auto& [Title, Name] : TitleAndName)
        Bytes += Title + "\r\n" + Name + "\r\n";
    return Bytes;
}

inline TTree With(TTree Tree, const TTree& Changes)
{
    for (const auto& [Path, Content] : Changes)
        Tree[Path] = Content;
    return Tree;
}

inline TTree Without(TTree Tree, std::initializer_list<std::string> Paths)
{
    for (const std::string& Path : Paths)
        Tree.erase(Path);
    return Tree;
}
