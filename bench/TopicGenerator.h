#pragma once
// Writes topic files of a chosen size, laid out as real collections are:
// a header, then numbered pages of jokes in code page 1251, with space
// directives between the jokes and a caption directive on some pages.

#include <cstddef>
#include <cstdint>
#include <string>

struct TGeneratedTopic {
    std::string Title;    // code page 1251, as the catalogue lists it
    int32_t LastPage = 0; // even, so the last pair has both pages
    size_t Bytes = 0;
    // The last pair as the book must show it: page texts (lines ending in a
    // CR), and each page's heading label (the caption or the padded title).
    std::string LeftText;
    std::string RightText;
    std::string LeftHeading;
    std::string RightHeading;
};

// Pages of a typical collection, about 1600 bytes each.
constexpr size_t TypicalPageBytes = 1600;

// Writes about TargetBytes to Path, in pages of about PageBytes (a big topic
// has big pages rather than more of them: page numbers have three digits).
// The same Seed gives the same file.
TGeneratedTopic WriteTopicFile(const std::string& Path, const std::string& Title, size_t TargetBytes, uint32_t Seed,
                               size_t PageBytes = TypicalPageBytes);

// A small topic of a few pages, for the import and start-up folders.
std::string SmallTopicText(const std::string& Title, uint32_t Seed);

// Code page 1251 for the Cyrillic text written in this source (UTF-8).
std::string ToCp1251(const std::string& Utf8);
