// Look-ups in the program's copy of its environment.

#include "dos.h"
#include "platform.h"

const char *sys_getenv(const char *name)
{
    const char *p = dos_environment;
    while (p != 0 && *p != 0) {
        const char *n = name;
        while (*n != 0 && *p == *n) {
            ++p;
            ++n;
        }
        if (*n == 0 && *p == '=')
            return p + 1;
        // On to the string after this one.
        while (*p++ != 0) {
        }
    }
    return 0;
}

u16 sys_environment_size()
{
    return dos_environment_bytes;
}
