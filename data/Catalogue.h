#pragma once
// The catalogue file: pairs of lines, a topic's title and the name of its
// topic file. Entry k is row k of the title list and slot k of the table.

#include "system/Strings.h"

#include <array>
#include <string>

constexpr int MaxCatalogueEntries = 256;
using TTopicFileTable = std::array<std::string, MaxCatalogueEntries>;

// Empties Titles, then reads up to 256 entries into Titles and TopicFiles.
// Slots beyond the entries read keep what they held. A missing catalogue
// reads as an empty one.
void ReadCatalogue(const std::string& CataloguePath, TStrings& Titles, TTopicFileTable& TopicFiles);

// Adds one entry at the end of an existing catalogue, whole or not at all; a
// missing one is not created and the entry is lost.
void AppendCatalogueEntry(const std::string& CataloguePath, const std::string& Title,
                          const std::string& Name);
