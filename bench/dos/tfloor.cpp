// The tight floor: the least work a reader of a whole file does. Opens it
// with int 21h 3Dh, reads it with 3Fh in blocks of the given size (512
// bytes unless -b says otherwise, at most 32 KiB) and counts the line ends
// of each block with repne scasb, so that the bytes are looked at for
// about one emulated cycle each. The benchmark times the launcher against
// it, in 512-byte blocks as the launcher reads and in 32 KiB blocks.
//
//   TFLOOR [-b BYTES] path
//
// Writes "bytes=N lines=L" to standard output.

#include "dos.h"
#include "platform.h"
#include "runtime.h"
#include "say_number.h"

enum { block_max = 32768 };

// Written before it is read: not zeroed at the start, which would add
// 32 KiB of work to every run.
static __attribute__((section(".bss.unzeroed"))) u8 block[block_max];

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

static u16 parse_number(const char *s)
{
    u16 v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        if (v > block_max / 10)
            return 0;   // too large
        v = (u16)(v * 10 + (*s - '0'));
    }
    return v;
}

int main(int argc, char **argv)
{
    u16 size = 512;
    if (argc == 4 && str_equal(argv[1], "-b"))
        size = parse_number(argv[2]);
    if ((argc != 2 && argc != 4) || size == 0 || size > block_max) {
        out_text(handle_stderr, "usage: TFLOOR [-b BYTES] path\n");
        return 255;
    }
    i16 h = sys_open_read(argv[argc - 1]);
    if (h < 0)
        return 254;
    u32 bytes = 0, lines = 0;
    for (;;) {
        // Its own call: a count of 32 KiB does not fit sys_read's result.
        dos_regs4 r = {0x3F00, (u16)h, size, near_offset(block)};
        if (!dos_call(r) || r.ax == 0)
            break;
        lines += count_line_ends(r.ax);
        bytes += r.ax;
    }
    out_text(handle_stdout, "bytes=");
    say_number(bytes);
    out_text(handle_stdout, " lines=");
    say_number(lines);
    out_text(handle_stdout, "\n");
    return 0;
}
