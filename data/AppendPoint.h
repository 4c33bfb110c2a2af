#pragma once
// Where lines appended to a text file begin, by the rules every writer of the
// program's files keeps: a Ctrl-Z among the last 128 bytes ends the text, so
// the new lines go where it stood; a last line without its line end must get
// one first.

#include <string_view>

// How many of a file's last bytes FindAppendPoint needs: the Ctrl-Z window and
// the line end that may stand just before it.
constexpr long long AppendTailSize = 128 + 2;

struct TAppendPoint {
    // Where the first appended byte goes; everything from here on is cut away.
    long long WritePos = 0;
    // The text there is empty or ends with a line end (CR, or CR LF).
    bool LineStart = true;
    // The text there ends with a CR, so a leading LF of the next line would be
    // read as part of that line end.
    bool AfterLoneCarriageReturn = false;
};

// Tail: the file's last min(FileSize, AppendTailSize) bytes.
TAppendPoint FindAppendPoint(std::string_view Tail, long long FileSize);
