#pragma once
// Bulk scanning of a read buffer for the lines that a search may want, so
// that the lines it cannot want are passed over without being split one by
// one. The line rules are those of LineFile: a line begins after a CR, or
// after the LF of a CR LF pair; an LF anywhere else is an ordinary character.

#include <cstddef>

// The first position I in [From, To) that begins a line by the bytes before
// it (Text[I - 1] is a CR, or an LF with a CR before it) and holds A or B,
// or that holds Halt wherever it stands (the byte that ends the text, so
// that a text whose end is not known yet is scanned in the same pass).
// Text[From - 2] and Text[From - 1] must be bytes of the same text. To when
// there is none.
size_t FindLineStartHolding(const char* Text, size_t From, size_t To, char A, char B, char Halt);

// The ways of scanning that this processor may use, one at a time, so that
// a test can hold each of them to the same answers.
enum class TLineScanner { Fastest, Sse2, OneByOne };
size_t FindLineStartHolding(TLineScanner Scanner, const char* Text, size_t From, size_t To, char A, char B, char Halt);

// Copies the lines of a page body that begin at From, a line start, to Out
// as the page shows them: a text line with the CR that ends it and without
// the LF after that CR, an empty line as nothing, and a space directive (a
// line that begins with "#" and holds "SPACE", in either letter case, in its
// characters 2 to 6) as a lone CR. Stops at a line that begins with "#"
// (any other directive) or "}", or that has no CR before To: yields the
// start of that line (To when every line was taken) and moves Out past what
// was copied. Out must have room for To - From bytes: the copy may write
// over those beyond what it copies.
size_t CopyBodyLines(const char* Text, size_t From, size_t To, char*& Out);
size_t CopyBodyLines(TLineScanner Scanner, const char* Text, size_t From, size_t To, char*& Out);
