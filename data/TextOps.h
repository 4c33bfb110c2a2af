#pragma once
// The small text operations on which every reader and writer of the book's
// files rests. Text is bytes in code page 1251; positions count from 1.

#include <cstdint>
#include <string>
#include <string_view>

// The Count characters of S from position Index, clipped at the end of S;
// empty when nothing of that range lies within S (Count <= 0 included).
// Positions before 1 do not exist, so a range that starts there is clipped too.
std::string CutText(int Index, int Count, const std::string& S);

// S with every lower-case letter of code page 1251 (Latin and Cyrillic) in
// upper case. The length never changes, and no other byte becomes A-Z.
std::string UpperText(const std::string& S);

// Whether S has Keyword (written in upper case) at Position:
// UpperText(CutText(Position, Length(Keyword), S)) = Keyword. A line too
// short to hold the whole keyword fails; what follows it is not looked at.
bool HasKeyword(std::string_view S, std::string_view Keyword, int Position);

// Leading blanks, then a decimal number (one optional sign) or a hexadecimal
// one ("$", "x", "X", "0x" or "0X", up to 32 bits taken as signed), then
// nothing else. Anything else raises EConvertError carrying S unchanged.
int32_t TextToInt(const std::string& S);

// Decimal digits, led by "-" for a negative number. 64-bit because the view
// shows a page number one past the last 32-bit one.
std::string IntToText(int64_t N);
