// The few string routines the program needs, with no C library behind it.

#include "runtime.h"

u16 str_len(const char *s)
{
    return find_byte((const u8 *)s, 0xFFFF, 0);
}

void str_copy_max(char *dst, const char *src, u16 max)
{
    u16 n = 0;
    for (; n < max && src[n] != 0; ++n)
        dst[n] = src[n];
    dst[n] = 0;
}

i16 str_equal(const char *a, const char *b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
