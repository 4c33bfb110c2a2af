#define _GNU_SOURCE
#include "app/launcher/OldSymbols.h"

#include "app/launcher/SystemCheck.h"

#include "app/launcher/Notify.h"

#include <dlfcn.h>
#include <elf.h>
#include <gnu/libc-version.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int ExecutableFolder(char* Folder, size_t Size)
{
    /* The kernel's link names the executable itself, as the program's own
     * path does: a symbolic link used to start it changes nothing. */
    const ssize_t Length = readlink("/proc/self/exe", Folder, Size - 1);
    if (Length <= 0)
        return 0;
    Folder[Length] = '\0';
    char* Last = strrchr(Folder, '/');
    if (!Last)
        return 0;
    *Last = '\0';
    return 1;
}

/* Compares two dotted version numbers ("2.35", "3.4.30") part by part. */
static int CompareVersions(const char* Left, const char* Right)
{
    while (*Left || *Right) {
        char* LeftEnd;
        char* RightEnd;
        const unsigned long LeftPart = strtoul(Left, &LeftEnd, 10);
        const unsigned long RightPart = strtoul(Right, &RightEnd, 10);
        if (LeftPart != RightPart)
            return LeftPart < RightPart ? -1 : 1;
        Left = *LeftEnd == '.' ? LeftEnd + 1 : LeftEnd;
        Right = *RightEnd == '.' ? RightEnd + 1 : RightEnd;
        if (Left == LeftEnd && Right == RightEnd)
            break;
    }
    return 0;
}

/* The newest version named Prefix + number that the loaded library defines,
 * into Newest (empty when it defines none). */
static void NewestVersion(void* Library, const char* Prefix, char* Newest, size_t Size)
{
    Newest[0] = '\0';
    struct link_map* Map = 0;
    if (dlinfo(Library, RTLD_DI_LINKMAP, &Map) != 0 || !Map)
        return;
    const char* Strings = 0;
    const char* Definitions = 0;
    for (const ElfW(Dyn)* Entry = Map->l_ld; Entry->d_tag != DT_NULL; ++Entry) {
        /* The loader has relocated these addresses in place, or not (a
         * read-only dynamic section): an offset is below the load address. */
        ElfW(Addr) Address = Entry->d_un.d_ptr;
        if (Address < Map->l_addr)
            Address += Map->l_addr;
        if (Entry->d_tag == DT_STRTAB)
            Strings = (const char*)Address;
        else if (Entry->d_tag == DT_VERDEF)
            Definitions = (const char*)Address;
    }
    if (!Strings || !Definitions)
        return;
    const size_t PrefixLength = strlen(Prefix);
    for (;;) {
        const ElfW(Verdef)* Definition = (const ElfW(Verdef)*)Definitions;
        const ElfW(Verdaux)* Name = (const ElfW(Verdaux)*)(Definitions + Definition->vd_aux);
        const char* Version = Strings + Name->vda_name;
        if (strncmp(Version, Prefix, PrefixLength) == 0 && Version[PrefixLength] >= '0' && Version[PrefixLength] <= '9'
            && (!Newest[0] || CompareVersions(Version + PrefixLength, Newest + PrefixLength) > 0))
            snprintf(Newest, Size, "%s", Version);
        if (Definition->vd_next == 0)
            break;
        Definitions += Definition->vd_next;
    }
}

/* The GCC release that brought libstdc++'s GLIBCXX_3.4.<Minor> (from GCC 10
 * on, one a release); 0 before. */
static int GccOfGlibcxx(const char* Version)
{
    const int Minor = atoi(Version + strlen("GLIBCXX_3.4."));
    return strncmp(Version, "GLIBCXX_3.4.", strlen("GLIBCXX_3.4.")) == 0 && Minor >= 28 ? Minor - 18 : 0;
}

/* The Debian package of a system library, as the floor file names it;
 * "?" when it does not. */
static void PackageOf(const char* Folder, const char* Soname, char* Package, size_t Size)
{
    snprintf(Package, Size, "?");
    char Path[4200];
    snprintf(Path, sizeof Path, "%s/lib/system-floor", Folder);
    FILE* Floor = fopen(Path, "r");
    if (!Floor)
        return;
    char Kind[16], Name[256], Value[256];
    char Text[600];
    while (fgets(Text, sizeof Text, Floor))
        if (sscanf(Text, "%15s %255s %255s", Kind, Name, Value) == 3 && strcmp(Kind, "package") == 0
            && strcmp(Name, Soname) == 0)
            snprintf(Package, Size, "%s", Value);
    fclose(Floor);
}

/* Checks that the system's Soname defines Needed (a version such as
 * GLIBC_2.35) or a newer one of its name. */
static int HasVersion(const char* Folder, const char* Soname, const char* Needed, char* Line, size_t Size)
{
    void* Library = dlopen(Soname, RTLD_LAZY | RTLD_LOCAL);
    if (!Library) {
        char Package[256];
        PackageOf(Folder, Soname, Package, sizeof Package);
        snprintf(Line, Size, "нет библиотеки %s (пакет %s) / needs the library %s (package %s)", Soname, Package,
                 Soname, Package);
        return 0;
    }
    const char* Number = strrchr(Needed, '_');
    Number = Number ? Number + 1 : Needed;
    char Prefix[64];
    snprintf(Prefix, sizeof Prefix, "%.*s", (int)(Number - Needed), Needed);
    char Newest[128];
    if (strcmp(Prefix, "GLIBC_") == 0)
        snprintf(Newest, sizeof Newest, "GLIBC_%s", gnu_get_libc_version());
    else
        NewestVersion(Library, Prefix, Newest, sizeof Newest);
    /* Left loaded: the program loads it anyway, and would load it again. */
    if (Newest[0] && CompareVersions(Newest + strlen(Prefix), Number) >= 0)
        return 1;
    const char* Has = Newest[0] ? Newest : "-";
    if (strcmp(Prefix, "GLIBC_") == 0) {
        snprintf(Line, Size,
                 "нужна библиотека GNU C %s или новее, в этой системе %s / "
                 "needs the GNU C library %s or newer; this system has %s",
                 Number, Has + strlen(Prefix), Number, Has + strlen(Prefix));
    } else if (strcmp(Prefix, "GLIBCXX_") == 0 && GccOfGlibcxx(Needed)) {
        snprintf(Line, Size,
                 "нужна библиотека C++ из GCC %d (%s) или новее, в этой системе %s / "
                 "needs the GNU C++ library of GCC %d (%s) or newer; this system has %s",
                 GccOfGlibcxx(Needed), Needed, Has, GccOfGlibcxx(Needed), Needed, Has);
    } else {
        snprintf(Line, Size,
                 "нужна %s с версией %s или новее, в этой системе %s / needs %s with %s or newer; this system has %s",
                 Soname, Needed, Has, Soname, Needed, Has);
    }
    return 0;
}

int SystemHasFloor(const char* Folder, char* Line, size_t Size)
{
    char Path[4200];
    snprintf(Path, sizeof Path, "%s/lib/system-floor", Folder);
    FILE* Floor = fopen(Path, "r");
    if (!Floor)
        return 1;
    int Has = 1;
    char Soname[256], Needed[256];
    char Text[600];
    /* One pass over the file; the package of a library is looked up only
     * for the line that says it is missing. */
    while (Has && fgets(Text, sizeof Text, Floor))
        if (sscanf(Text, "version %255s %255s", Soname, Needed) == 2)
            Has = HasVersion(Folder, Soname, Needed, Line, Size);
    fclose(Floor);
    return Has;
}

void* LoadProgram(const char* Folder, const char* Library, char* Line, size_t Size)
{
    /* Lazily bound, as the program's own executable would be, and global:
     * the libraries and the plugins loaded later see one another as they
     * would see the executable's. */
    void* Program = dlopen(Library, RTLD_LAZY | RTLD_GLOBAL);
    if (Program)
        return Program;
    /* "<library>: cannot open shared object file: ...", the library the
     * loader could not find, maybe after "<who needs it>: ". */
    const char* Said = dlerror();
    const char* End = Said ? strstr(Said, ": cannot open shared object file") : 0;
    if (!End) {
        snprintf(Line, Size, "не загружается: %s / cannot load: %s", Said ? Said : "?", Said ? Said : "?");
        return 0;
    }
    const char* Start = End;
    while (Start > Said && !(Start[-1] == ' ' && Start - 1 > Said && Start[-2] == ':'))
        --Start;
    char Missing[512];
    snprintf(Missing, sizeof Missing, "%.*s", (int)(End - Start), Start);
    if (strchr(Missing, '/')) {
        snprintf(Line, Size, "в папке программы нет %s / the program folder lacks %s", Missing, Missing);
        return 0;
    }
    char Package[256];
    PackageOf(Folder, Missing, Package, sizeof Package);
    snprintf(Line, Size, "нет библиотеки %s (пакет %s) / needs the library %s (package %s)", Missing, Package, Missing,
             Package);
    return 0;
}

void SayCannotRun(const char* Folder, const char* Name, const char* Line)
{
    char Said[CheckLineSize + 256];
    /* "<ru> / <en>": the two halves go to their places in the one line. */
    const char* English = strstr(Line, " / ");
    char Russian[CheckLineSize];
    snprintf(Russian, sizeof Russian, "%.*s", English ? (int)(English - Line) : (int)strlen(Line), Line);
    snprintf(Said, sizeof Said, "%s: не запустится на этой системе: %s / cannot run on this system: %s\n", Name,
             Russian, English ? English + 3 : Line);
    const ssize_t Written = write(STDERR_FILENO, Said, strlen(Said));
    (void)Written;
    if (!isatty(STDERR_FILENO)) {
        Said[strlen(Said) - 1] = '\0';
        NotifyDesktop(Folder, "Ворвик не запускается / Vorvik cannot start", Said);
    }
}
