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

// Copies the text lines that begin at From, a line start, to Out, each with
// the CR that ends it and without the LF after that CR, until a line that
// begins with one of the three bytes Stop (a CR there begins an empty line)
// or that has no CR before To. Yields the start of that line (To when every
// line was copied) and moves Out past what was copied. Out must have room
// for To - From bytes: the copy may write over those beyond what it copies.
size_t CopyTextLines(const char* Text, size_t From, size_t To, char*& Out, const char (&Stop)[3]);
size_t CopyTextLines(TLineScanner Scanner, const char* Text, size_t From, size_t To, char*& Out, const char (&Stop)[3]);
