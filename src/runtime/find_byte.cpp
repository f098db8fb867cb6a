// The byte scan under the configuration stream and the file-name parts.

#include "runtime.h"

// Both builds run on x86 (the DOS target and the native tests), so there
// is only the string instruction.
#if !defined(__i386__) && !defined(__x86_64__)
#error "find_byte is written for x86"
#endif

u16 bytes_through(const u8 *p, u16 n, u8 c)
{
    // repne scasb leaves ZF clear when it ran out of bytes; with none to
    // look at it would not set the flag at all.
    if (n == 0)
        return 0;
    const u8 *q = p;
    unsigned long left = n;
    bool found;
    asm("repne scasb" : "+D"(q), "+c"(left), "=@ccz"(found) : "a"(c) : "memory");
    return found ? (u16)(q - p) : 0;
}

u16 find_byte(const u8 *p, u16 n, u8 c)
{
    u16 through = bytes_through(p, n, c);
    return through != 0 ? (u16)(through - 1) : n;
}
