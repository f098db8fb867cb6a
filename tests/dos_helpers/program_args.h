// The "... -- PROGRAM [ARGUMENTS...]" end of a helper's command line, for
// the helpers that start a program.
#ifndef VXM_PROGRAM_ARGS_H
#define VXM_PROGRAM_ARGS_H

#include "vxm.h"

// The index of the first "--" from first on; argc when there is none.
static inline int find_dashes(int argc, char **argv, int first)
{
    int split = first;
    while (split < argc && !str_equal(argv[split], "--"))
        ++split;
    return split;
}

// The command tail of argv[from] on: each argument behind one blank, cut
// at 126 bytes, then the count byte and carriage return around it (tail
// holds 128).
static inline void build_program_tail(u8 *tail, int argc, char **argv, int from)
{
    enum { text_max = 126 };
    u16 len = 0;
    for (int i = from; i < argc; ++i) {
        if (len < text_max)
            tail[1 + len++] = ' ';
        for (const char *p = argv[i]; *p != 0 && len < text_max; ++p)
            tail[1 + len++] = (u8)*p;
    }
    tail[0] = (u8)len;
    tail[1 + len] = '\r';
}

#endif
