// Reading memory outside our segment: the environment DOS gave us and the
// memory control blocks.

#include "dos.h"
#include "memory_plan.h"

__attribute__((noinline)) void far_copy(u8 *dst, u16 seg, u16 offset, u16 count)
{
    unsigned long src = offset;
    asm volatile("pushw %%ds\n\t"
                 "movw %3, %%ds\n\t"
                 "rep movsb\n\t"
                 "popw %%ds"
                 : "+D"(dst), "+S"(src), "+c"(count)
                 : "r"(seg)
                 : "memory");
}

mcb_fields read_mcb(u16 seg)
{
    u8 header[5];
    far_copy(header, seg, 0, sizeof header);
    return mcb_decode(header);
}
