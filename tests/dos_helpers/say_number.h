// A decimal number on standard output, for the measuring helpers.
#ifndef VXM_SAY_NUMBER_H
#define VXM_SAY_NUMBER_H

#include "platform.h"
#include "runtime.h"

static inline void say_number(u32 v)
{
    char text[10];
    u16 n = sizeof text;
    do {
        text[--n] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    out_write(handle_stdout, text + n, (u16)(sizeof text - n));
}

#endif
