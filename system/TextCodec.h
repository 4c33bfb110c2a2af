#pragma once
// Text is bytes everywhere in the program. It becomes Unicode only where it is
// shown: old files are in code page 1251, files written here may be UTF-8.

#include <string>

// UTF-8 for code page 1251 text; ASCII stays as it is.
std::string Cp1251ToUtf8(const std::string& Text);

// True when Text is valid UTF-8 and holds at least one multi-byte sequence.
bool IsMultiByteUtf8(const std::string& Text);

// The UTF-8 form of a text as it is to be shown: multi-byte UTF-8 as it is,
// anything else read as code page 1251.
std::string DisplayUtf8(const std::string& Text);
