#pragma once
// The catalogue file: pairs of lines, a topic's title and the name of its
// topic file. Entry k is row k of the title list and slot k of the table.

#include "system/Strings.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

constexpr int MaxCatalogueEntries = 256;
using TTopicFileTable = std::array<std::string, MaxCatalogueEntries>;

struct TCatalogueEntry {
    std::string Title;
    std::string Name; // the topic file's name, as the catalogue stores it
};

// The catalogue's entries in order, at most Most of them. A missing or
// unreadable catalogue has none.
std::vector<TCatalogueEntry> ReadCatalogueEntries(const std::string& CataloguePath,
                                                  size_t Most = std::numeric_limits<size_t>::max());

// Empties Titles, then reads up to 256 entries into Titles and TopicFiles.
// Slots beyond the entries read keep what they held. A missing catalogue
// reads as an empty one.
void ReadCatalogue(const std::string& CataloguePath, TStrings& Titles, TTopicFileTable& TopicFiles);

// Adds one entry at the end of an existing catalogue, whole or not at all; a
// missing one is not created and the entry is lost.
void AppendCatalogueEntry(const std::string& CataloguePath, const std::string& Title, const std::string& Name);
