/* The program folder's executables (vorvik and take-topics-from): each first
 * checks that this system can run what the folder holds, and says in one
 * line what it lacks where it cannot; then it loads the program itself,
 * lib/<name>.so, into this same process and runs it. So the program's own
 * executable is still this file in the program folder, where its catalogue
 * and topics lie. Built with VORVIK_CHECK_ONLY, it checks and stops (for
 * add-to-menu). */
#define _GNU_SOURCE
#include "app/launcher/OldSymbols.h"

#include "app/launcher/SystemCheck.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

int main(int Argc, char** Argv)
{
    char Folder[4096];
    char Line[CheckLineSize];
    if (!ExecutableFolder(Folder, sizeof Folder)) {
        snprintf(Line, sizeof Line,
                 "не найти свою папку (/proc/self/exe) / cannot find its own folder (/proc/self/exe)");
        SayCannotRun("", VORVIK_PROGRAM_NAME, Line);
        return 1;
    }
#ifdef VORVIK_CHECK_ONLY
    *strrchr(Folder, '/') = '\0';
#endif
    if (!SystemHasFloor(Folder, Line, sizeof Line)) {
        SayCannotRun(Folder, VORVIK_PROGRAM_NAME, Line);
        return 1;
    }
    char Library[4200];
    snprintf(Library, sizeof Library, "%s/lib/%s", Folder, VORVIK_PROGRAM_LIBRARY);
    void* Program = LoadProgram(Folder, Library, Line, sizeof Line);
    if (!Program) {
        SayCannotRun(Folder, VORVIK_PROGRAM_NAME, Line);
        return 1;
    }
#ifdef VORVIK_CHECK_ONLY
    (void)Argc;
    (void)Argv;
    return 0;
#else
    int (*ProgramMain)(int, char**);
    void* Entry = dlsym(Program, "ProgramMain");
    if (!Entry) {
        snprintf(Line, sizeof Line, "в %s нет ProgramMain / %s has no ProgramMain", VORVIK_PROGRAM_LIBRARY,
                 VORVIK_PROGRAM_LIBRARY);
        SayCannotRun(Folder, VORVIK_PROGRAM_NAME, Line);
        return 1;
    }
    memcpy(&ProgramMain, &Entry, sizeof ProgramMain);
    return ProgramMain(Argc, Argv);
#endif
}
