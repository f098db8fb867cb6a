// The console keyboard through DOS, so that PC-98 DOS serves it as well.

#include "dos.h"
#include "platform.h"

i16 key_available()
{
    dos_regs r = {0x0B00, 0, 0, 0, 0, 0};
    dos_call(r);
    return (r.ax & 0xFF) == 0xFF;
}

i16 read_key()
{
    dos_regs r = {0x0700, 0, 0, 0, 0, 0};
    dos_call(r);
    return (i16)(r.ax & 0xFF);
}
