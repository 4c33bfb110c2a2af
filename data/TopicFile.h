#pragma once
// The readers of a topic file: its header (the last page number), its page
// blocks (text and heading of a page) and its name line (the title).
// A missing or unreadable file reads as an empty one. A page number or
// header value that is not a number raises EConvertError at that line.

#include "data/LineFile.h"
#include "system/SystemServices.h"

#include <cstdint>
#include <optional>
#include <string>

// Sets LastPage from the last "LAST PAGE" line of the header block; a file
// without one leaves LastPage as it was. Every "FIRST PAGE" value must be a
// number too, though it is not kept. What was set before a conversion error
// stays set.
void ReadHeader(const std::string& TopicPath, int32_t& LastPage);

// Searches on from F's position for the marker of page N; F stays just after
// the marker, or at its end when there is none.
bool FindPageBlock(LineFile& F, int64_t N);

// A page: its text lines, each followed by one CR, and the heading of its
// last caption directive, if it has one.
struct TPageBody {
    std::string Text;
    std::optional<std::string> Heading;
};

// Reads the body of the page whose marker F has just passed.
TPageBody ReadPageBody(LineFile& F);
// The same, with the text lines read into Text, which they replace: its
// storage and the bytes it held are written over, so that a page no longer
// than the text Text held takes no fresh memory and no filling (a caller
// may reuse one string from page to page); yields the heading.
std::optional<std::string> ReadPageBody(LineFile& F, std::string& Text);

// The title that the name line gives, from line 2 on; without a name line,
// characters 7 on of the last line. Lines are read no further than a title
// may reach: a longer one gives its first MaxTitleLength characters. A file
// that could not be opened or read as far as the title needs (a failing
// disk) gives the fault Failed beside the title it read, which is then not
// the file's own.
TResult<std::string> ReadTopicName(const std::string& Path);

// Longer than any title a contents list can show.
constexpr size_t MaxTitleLength = 1024;
