// The least work any program does that reads a whole file: open it with
// int 21h 3Dh, read it with 3Fh in 512-byte blocks and touch each byte once
// (summing them, so that the loop cannot be left out). The benchmark times
// it next to the launcher's scan of the same file.
//
//   FLOOR [-r] path
//
// Writes "bytes=N sum=S" to standard output. With -r the bytes are read
// and not touched: what DOS's reads cost alone.

#include "dos.h"
#include "platform.h"
#include "runtime.h"
#include "say_number.h"

enum { block_size = 512 };

static u8 block[block_size];

int main(int argc, char **argv)
{
    bool touch = !(argc > 2 && argv[1][0] == '-' && argv[1][1] == 'r');
    if (argc < 2)
        return 255;
    i16 h = sys_open_read(argv[argc - 1]);
    if (h < 0)
        return 254;
    u32 bytes = 0;
    u16 sum = 0;
    for (;;) {
        i16 got = sys_read(h, block, block_size);
        if (got <= 0)
            break;
        if (touch)
            for (i16 i = 0; i < got; ++i)
                sum = (u16)(sum + block[i]);
        bytes += (u32)got;
    }
    out_text(handle_stdout, "bytes=");
    say_number(bytes);
    out_text(handle_stdout, " sum=");
    say_number(sum);
    out_text(handle_stdout, "\n");
    return 0;
}
