// Writes the memory chain to a file, one block a line: its segment, type
// ('M' or 'Z'), owner and size in paragraphs (hex). Run before and after
// a program, it shows whether the program left memory allocated.
//
//   MCBS file

#include "dos.h"
#include "memory_plan.h"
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

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    dos_regs c = {0x3C00, 0, 0, near_offset(argv[1]), 0, 0};
    if (!dos_call(c))
        return 1;
    i16 h = (i16)c.ax;
    u16 seg = first_mcb_segment();
    for (int i = 0; i < walk_max; ++i) {
        mcb_fields m = read_mcb(seg);
        char t[2] = {(char)m.type, ' '};
        put_hex(h, seg, ' ');
        sys_write(h, t, 2);
        put_hex(h, m.owner, ' ');
        put_hex(h, m.size, '\n');
        if (m.type != 'M')
            break;
        seg = (u16)(seg + m.size + 1);
    }
    dos_regs close = {0x3E00, (u16)h, 0, 0, 0, 0};
    dos_call(close);
    return 0;
}
