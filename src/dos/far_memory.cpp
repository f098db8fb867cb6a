// Reading memory outside our segment: the environment DOS gave us, the
// memory control blocks and single bytes and words.

#include "dos.h"
#include "memory_plan.h"

void far_copy(u8 *dst, u16 seg, u16 offset, u16 count)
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

u8 far_byte(u16 seg, u16 offset)
{
    u8 v;
    far_copy(&v, seg, offset, 1);
    return v;
}

u16 far_word(u16 seg, u16 offset)
{
    u8 v[2];
    far_copy(v, seg, offset, 2);
    return (u16)(v[0] | (v[1] << 8));
}

// ES:BX is the list of lists; the first block's segment lies in the word
// before it.
enum { lists_first_mcb = -2 };

u16 first_mcb_segment()
{
    u16 es, bx;
    asm volatile("pushw %%es\n\tmovb $0x52, %%ah\n\tint $0x21\n\tmovw %%es, %0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 :
                 : "eax", "memory");
    return far_word(es, (u16)(bx + lists_first_mcb));
}

mcb_fields read_mcb(u16 seg)
{
    u8 header[mcb_header_bytes];
    far_copy(header, seg, 0, sizeof header);
    return mcb_decode(header);
}
