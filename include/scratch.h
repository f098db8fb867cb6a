// Static scratch storage shared by two pieces of work that never overlap:
// a token's copy while its macros expand (src/config/macro.cpp) and the
// path a program search builds, read until that program has started
// (src/run/program_start.cpp). Each writes it before reading it.
#ifndef VXM_SCRATCH_H
#define VXM_SCRATCH_H

#include "vxm.h"

// A path under construction, never longer than path_buffer_size - 1.
struct path_builder {
    char text[path_buffer_size];
    u16 len;
    bool overflow;
};

enum { token_scratch_size = 256 };
union scratch_storage {
    char token[token_scratch_size];
    path_builder found;
};

extern scratch_storage scratch;

#endif
