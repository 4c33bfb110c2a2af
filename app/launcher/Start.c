/* The process entry of the launcher on x86-64, in place of the C library's
 * own start file: that one calls __libc_start_main by its version of glibc
 * 2.34, which older systems lack. This is the start file of the older glibc:
 * the stack as the kernel left it is handed to __libc_start_main's first
 * version, with no init and fini of the executable's own (the launcher has
 * no constructors; the libraries it loads run theirs as always). */
#include "app/launcher/OldSymbols.h"

#if defined(VORVIK_OLD_SYMBOLS) && defined(__x86_64__)
__asm__(".symver __libc_start_main,__libc_start_main@GLIBC_2.2.5\n"
        ".text\n"
        ".globl _start\n"
        ".type _start,@function\n"
        "_start:\n"
        "  xorl %ebp, %ebp\n"
        "  movq %rdx, %r9\n"  /* the dynamic loader's fini */
        "  popq %rsi\n"       /* argc */
        "  movq %rsp, %rdx\n" /* argv */
        "  andq $-16, %rsp\n"
        "  pushq %rax\n"
        "  pushq %rsp\n"      /* the stack's end */
        "  xorl %r8d, %r8d\n" /* no fini */
        "  xorl %ecx, %ecx\n" /* no init */
        "  movq main@GOTPCREL(%rip), %rdi\n"
        "  call *__libc_start_main@GOTPCREL(%rip)\n"
        "  hlt\n"
        ".size _start, .-_start\n"
        ".section .note.GNU-stack,\"\",@progbits\n"
        ".previous\n");
#endif
