/* Binds the launcher's calls to the oldest versions of the C library's
 * functions, so that it runs on every GNU C library since 2.17 (the dynamic
 * loader's functions moved from libdl into libc in 2.34 under new versions;
 * the old ones stay in both, and the launcher links libdl.so.2 for the older
 * systems). Included first by every file of the launcher. */
#ifndef VORVIK_OLD_SYMBOLS_H
#define VORVIK_OLD_SYMBOLS_H

#if defined(VORVIK_OLD_SYMBOLS) && defined(__x86_64__)
__asm__(".symver dlopen,dlopen@GLIBC_2.2.5");
__asm__(".symver dlsym,dlsym@GLIBC_2.2.5");
__asm__(".symver dlerror,dlerror@GLIBC_2.2.5");
__asm__(".symver dlinfo,dlinfo@GLIBC_2.3.3");
#endif

#endif
