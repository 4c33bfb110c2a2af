/* Whether this system can run what the program folder holds: the versions of
 * the C and C++ run-time libraries that its files were built against, and the
 * system libraries they load. C, and only functions that every GNU C library
 * since 2.17 has, so that it runs where the program itself cannot. */
#ifndef VORVIK_SYSTEM_CHECK_H
#define VORVIK_SYSTEM_CHECK_H

#include <stddef.h>

enum { CheckLineSize = 1024 };

/* The folder of the running executable, without a trailing '/'; 0 when the
 * system does not say. */
int ExecutableFolder(char* Folder, size_t Size);

/* Checks the system against lib/system-floor in Folder (the versions the
 * folder's files need, measured when it was laid out; no check without it).
 * 1 when the system has them; else 0 and Line holds why, in Russian and
 * English, without the program's name. */
int SystemHasFloor(const char* Folder, char* Line, size_t Size);

/* Loads Library (a path) into the process, its symbols for all. The handle;
 * else 0 and Line holds why, naming a missing system library's package as
 * the floor file gives it. */
void* LoadProgram(const char* Folder, const char* Library, char* Line, size_t Size);

/* Says "<Name>: <Line>" on stderr, and where stderr is no terminal (started
 * from a menu) as a desktop notification too. */
void SayCannotRun(const char* Folder, const char* Name, const char* Line);

#endif
