// Benchmark timer inside DOS: starts a program again and again until at
// least the given number of BIOS ticks (18.2 a second, at 0040:006Ch)
// have passed, with its standard output sent to NUL, and reports how many
// runs took how many ticks.
//
//   TICK min-ticks program-path [arguments...]
//
// Writes "runs=R ticks=T status=S" to standard output; S is the first
// non-zero exit status of a run (0 when all ended with 0), or "EXECFAIL
// code" when DOS could not start the program.

#include "dos.h"
#include "exec_call.h"
#include "platform.h"
#include "runtime.h"
#include "say_number.h"

enum { ticks_per_day = 0x1800B0 };
// The BIOS data area and its timer tick count, a double word.
enum { bios_data_segment = 0x40, bios_tick_count = 0x6C };

static u8 tail[128];

// The BIOS tick count, read with interrupts off so that the timer cannot
// change it between its two words.
static u32 bios_ticks()
{
    u32 t;
    asm volatile("pushw %%fs\n\t"
                 "movw %w1, %%fs\n\t"
                 "cli\n\t"
                 "movl %%fs:%c2, %0\n\t"
                 "sti\n\t"
                 "popw %%fs"
                 : "=r"(t)
                 : "r"((u16)bios_data_segment), "i"(bios_tick_count)
                 : "memory");
    return t;
}

static u32 ticks_since(u32 start)
{
    u32 now = bios_ticks();
    return now >= start ? now - start : now + ticks_per_day - start;
}

static u32 parse_number(const char *s)
{
    u32 v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        v = v * 10 + (u32)(*s - '0');
    return v;
}

// The arguments behind the program path, each behind one blank, as the
// command tail (count byte, text, carriage return).
static void build_tail(int argc, char **argv)
{
    u16 len = 0;
    for (int i = 3; i < argc; ++i) {
        if (len < 126)
            tail[1 + len++] = ' ';
        for (const char *p = argv[i]; *p != 0 && len < 126; ++p)
            tail[1 + len++] = (u8)*p;
    }
    tail[0] = (u8)len;
    tail[1 + len] = '\r';
}

static i16 dup_handle(i16 h)
{
    dos_regs r = {0x4500, (u16)h, 0, 0, 0, 0};
    return dos_call(r) ? (i16)r.ax : -1;
}

static void force_handle(i16 from, i16 to)
{
    dos_regs r = {0x4600, (u16)from, (u16)to, 0, 0, 0};
    dos_call(r);
}

static void close_handle(i16 h)
{
    dos_regs r = {0x3E00, (u16)h, 0, 0, 0, 0};
    dos_call(r);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        out_text(handle_stderr, "usage: TICK min-ticks program [arguments]\n");
        return 255;
    }
    u32 min_ticks = parse_number(argv[1]);
    build_tail(argc, argv);

    dos_regs open_nul = {0x3D01, 0, 0, near_offset("NUL"), 0, 0};
    if (!dos_call(open_nul))
        return 254;
    i16 nul = (i16)open_nul.ax;
    i16 saved_out = dup_handle(handle_stdout);
    if (saved_out < 0)
        return 253;
    force_handle(nul, handle_stdout);

    // Start on a tick edge, so that only the last tick is cut short.
    u32 edge = bios_ticks();
    while (bios_ticks() == edge) {
    }
    u32 start = bios_ticks();
    u32 runs = 0, elapsed = 0;
    u16 first_bad = 0, error = 0;
    bool failed = false;
    do {
        if (!dos_load_exec(argv[2], tail, &error)) {
            failed = true;
            break;
        }
        u16 status = (u16)(dos_child_status() & 0xFF);
        if (first_bad == 0)
            first_bad = status;
        ++runs;
        elapsed = ticks_since(start);
    } while (elapsed < min_ticks);

    force_handle(saved_out, handle_stdout);
    close_handle(saved_out);
    close_handle(nul);

    out_text(handle_stdout, "runs=");
    say_number(runs);
    out_text(handle_stdout, " ticks=");
    say_number(elapsed);
    out_text(handle_stdout, failed ? " status=EXECFAIL " : " status=");
    say_number(failed ? error : first_bad);
    out_text(handle_stdout, "\n");
    return failed || first_bad != 0 ? 1 : 0;
}
