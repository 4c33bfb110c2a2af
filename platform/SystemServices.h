#pragma once
// The few services of the operating system that the program uses.
// Text is bytes: file names stored by the program's files may be in code
// page 1251 and use '\' as the folder separator (see NativeFileName).

#include <string>

// Full path of the running executable, symbolic links resolved.
std::string ExecutablePath();

// The platform's folder delimiter, which ends ProgramDir.
constexpr char PathDelim = '/';

// True only for an existing regular file (a folder of that name does not count).
bool RegularFileExists(const std::string& Path);

// Moves a file. Never replaces an existing file or link at the destination.
// Across file systems the file is copied, flushed to disk and closed before the
// source is removed; a failed copy leaves no partial destination and the
// source in place. Returns whether the file now lives at the destination.
bool MoveFile(const std::string& From, const std::string& To);

// A file name as the program's own files store it, made usable as part of a
// path here: '\' becomes '/', and code page 1251 text that is not already
// UTF-8 becomes UTF-8.
std::string NativeFileName(const std::string& StoredName);

