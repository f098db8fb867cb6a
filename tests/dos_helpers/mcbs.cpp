// Writes the memory chain to a file, one block a line: its segment, type
// ('M' or 'Z'), owner and size in paragraphs (hex). Run before and after
// a program, it shows whether the program left memory allocated.
//
//   MCBS file

#include "dos.h"
#include "platform.h"

enum { walk_max = 200 };

static char text[16];

static void put_hex(i16 h, u16 v, char end)
{
    u16 n = 0;
    for (int shift = 12; shift >= 0; shift -= 4)
        text[n++] = "0123456789ABCDEF"[(v >> shift) & 15];
    text[n++] = end;
    sys_write(h, text, n);
}

static u8 peek_byte(u16 seg, u16 offset)
{
    u8 v;
    asm volatile("movw %1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(v)
                 : "r"(seg), "r"((unsigned long)offset)
                 : "memory");
    return v;
}

static u16 peek_word(u16 seg, u16 offset)
{
    return (u16)(peek_byte(seg, offset) | (peek_byte(seg, (u16)(offset + 1)) << 8));
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    dos_regs c = {0x3C00, 0, 0, (u16)(unsigned long)argv[1], 0, 0};
    if (!dos_call(c))
        return 1;
    i16 h = (i16)c.ax;
    // The list of lists (int 21h 52h, ES:BX): the first block's segment
    // lies in the word before it.
    u16 es, bx;
    asm volatile("pushw %%es\n\tmovb $0x52, %%ah\n\tint $0x21\n\tmovw %%es, %0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 :
                 : "eax", "memory");
    u16 seg = peek_word(es, (u16)(bx - 2));
    for (int i = 0; i < walk_max; ++i) {
        u8 type = peek_byte(seg, 0);
        char t[2] = {(char)type, ' '};
        put_hex(h, seg, ' ');
        sys_write(h, t, 2);
        put_hex(h, peek_word(seg, 1), ' ');
        u16 size = peek_word(seg, 3);
        put_hex(h, size, '\n');
        if (type != 'M')
            break;
        seg = (u16)(seg + size + 1);
    }
    dos_regs close = {0x3E00, (u16)h, 0, 0, 0, 0};
    dos_call(close);
    return 0;
}
