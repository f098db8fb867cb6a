// Look-ups in the program's copy of its environment.

#include "dos.h"
#include "platform.h"

const char *sys_getenv(const char *name)
{
    const char *p = dos_environment;
    while (p != 0 && *p != 0) {
        const char *n = name;
        const char *q = p;
        while (*n != 0 && *q == *n) {
            ++q;
            ++n;
        }
        if (*n == 0 && *q == '=')
            return q + 1;
        while (*p != 0)
            ++p;
        ++p;
    }
    return 0;
}

u16 sys_environment_size()
{
    return dos_environment_bytes;
}
