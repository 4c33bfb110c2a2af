#pragma once
// A read-only mapping of a file that a failing disk cannot bring down. A page
// of a mapping that cannot be read in (the disk fails, or the file shrank
// under it) raises SIGBUS at whatever instruction touches it, and that ends
// the program; the page's residency can be checked beforehand, but the page
// may still be evicted after the check. While a mapping made here lives, such
// a page is replaced by one filled with a chosen byte, the failure is noted,
// and the instruction goes on reading that byte. A reader that chooses the
// byte that ends its text thus sees the text end where the disk failed, as a
// failed read() ends it; it asks MappingFailed to tell the two apart.
//
// The handler of SIGBUS is set at the first such mapping and kept; a SIGBUS
// that does not come from one of these mappings goes to the disposition
// there was before, as if the handler were not there.

#include <cstddef>

// The first Size bytes of the file open as Fd, private and read only; null
// where the file cannot be mapped, or where too many mappings are live at
// once (the caller reads the file instead).
char* MapSafely(int Fd, size_t Size, char FailedPageFill);
// Whether a page of the mapping at Map could not be read in.
bool MappingFailed(const char* Map);
// Unmaps what MapSafely mapped; Size as it was mapped.
void UnmapSafely(const char* Map, size_t Size);
