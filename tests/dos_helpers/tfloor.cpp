// The tight floor: the same int 21h 3Fh reads in 512-byte blocks as
// FLOOR.COM, with the line ends of each block counted by repne scasb, so
// that the bytes are looked at for about one emulated cycle each. The
// benchmark times the launcher against it.
//
//   TFLOOR path
//
// Writes "bytes=N lines=L" to standard output.

#include "dos.h"
#include "platform.h"
#include "streams.h"
#include "say_number.h"

enum { block_size = 512 };

static u8 block[block_size];

// Line feeds among the first count bytes of the block.
static u16 count_line_ends(u16 count)
{
    u16 lines = 0;
    unsigned long at = (unsigned long)block;
    u16 left = count;
    while (left != 0) {
        u8 found;
        asm volatile("repne scasb\n\t"
                     "sete %2"
                     : "+D"(at), "+c"(left), "=q"(found)
                     : "a"((u8)'\n')
                     : "memory", "cc");
        lines = (u16)(lines + found);
    }
    return lines;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 255;
    i16 h = sys_open_read(argv[1]);
    if (h < 0)
        return 254;
    u32 bytes = 0, lines = 0;
    for (;;) {
        i16 got = sys_read(h, block, block_size);
        if (got <= 0)
            break;
        lines += count_line_ends((u16)got);
        bytes += (u32)got;
    }
    out_text(handle_stdout, "bytes=");
    say_number(bytes);
    out_text(handle_stdout, " lines=");
    say_number(lines);
    out_text(handle_stdout, "\n");
    return 0;
}
