#pragma once
// A program folder written out as a map, for tests that compare every file's
// bytes before and after an import.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>

// Relative path -> the file's bytes, or a marker such as Folder.
using TTree = std::map<std::string, std::string>;
inline const std::string Folder = "<folder>";
// A file that cannot be opened for reading.
inline const std::string Unreadable = "<unreadable>";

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

// Writes the tree below Root (which ends with '/'); the map's order puts
// every folder before what it holds.
inline void LayTree(const std::string& Root, const TTree& Tree)
{
    std::filesystem::create_directories(Root);
    for (const auto& [Path, Content] : Tree) {
        if (Content == Folder)
            std::filesystem::create_directory(Root + Path);
        else
            std::ofstream(Root + Path, std::ios::binary) << Content;
    }
}

// What lies below Root now, as a tree.
inline TTree SnapshotTree(const std::string& Root)
{
    TTree Tree;
    for (const std::filesystem::directory_entry& Entry : std::filesystem::recursive_directory_iterator(Root)) {
        const std::string Path = std::filesystem::relative(Entry.path(), Root).generic_string();
        if (Entry.is_directory()) {
            Tree[Path] = Folder;
            continue;
        }
        std::ifstream In(Entry.path(), std::ios::binary);
        Tree[Path] =
            In ? std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()) : Unreadable;
    }
    return Tree;
}
