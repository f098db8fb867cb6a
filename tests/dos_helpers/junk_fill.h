// Filling memory DOS will hand out with a byte that is not zero, so that a
// program started into it finds junk, not zeros, wherever nobody writes.
#ifndef VXM_JUNK_FILL_H
#define VXM_JUNK_FILL_H

#include "dos.h"

enum { junk_byte = 0xA5 };

// Fills the paragraphs from segment seg on, in steps below 64 KiB.
static inline void fill_junk(u16 seg, u16 paragraphs)
{
    while (paragraphs != 0) {
        u16 step = paragraphs > 0x0FFF ? 0x0FFF : paragraphs;
        u16 words = (u16)(step * 8);
        asm volatile("pushw %%es\n\t"
                     "movw %2, %%es\n\t"
                     "xorw %%di, %%di\n\t"
                     "cld\n\t"
                     "rep stosw\n\t"
                     "popw %%es"
                     : "+c"(words)
                     : "a"((u16)(junk_byte * 0x101)), "r"(seg)
                     : "edi", "memory");
        seg = (u16)(seg + step);
        paragraphs = (u16)(paragraphs - step);
    }
}

// Takes every free block (the largest first, at most 32), fills it and
// gives it back: a program started next finds junk in its own block, its
// environment's and all it allocates.
static inline void fill_free_memory()
{
    enum { blocks_max = 32 };
    u16 taken[blocks_max];
    u16 n = 0;
    while (n < blocks_max) {
        dos_regs4 ask = {0x4800, 0xFFFF, 0, 0};
        dos_call(ask);
        if (ask.bx == 0)
            break;
        dos_regs4 r = {0x4800, ask.bx, 0, 0};
        if (!dos_call(r))
            break;
        fill_junk(r.ax, ask.bx);
        taken[n++] = r.ax;
    }
    while (n > 0) {
        dos_regs4 r = {0x4900, 0, 0, 0};
        dos_call_es(r, taken[--n]);
    }
}

#endif
