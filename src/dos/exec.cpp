// Program start through load-and-execute.

#include "dos.h"
#include "platform.h"

i16 start_error;

i16 sys_exec(u8 mode, const char *full_path, const u8 *tail)
{
    (void)mode;
    (void)full_path;
    (void)tail;
    start_error = EINVAL;
    return -1;
}
