// Test runner inside DOS: starts a program with a given command tail, its
// standard output and error sent to files (and standard input read from
// one), and records its exit status, which DOS's shell cannot report.
//
//   XRUN plan-file
//
// The plan holds four lines, then the raw tail text up to the end:
//   program path, output file, error file, status file, input file (may be
//   empty), tail bytes (at most 126).
// The status file receives "AL AH" in decimal, or "EXECFAIL code".
// Free memory is filled with junk first (junk_fill.h), so that storage a
// program reads before it writes it never happens to be zero.

#include "dos.h"
#include "exec_call.h"
#include "junk_fill.h"
#include "platform.h"

enum { plan_max = 1024, line_count = 5 };

static char plan[plan_max + 1];
static u8 tail[128];

static i16 create_file(const char *path)
{
    dos_regs r = {0x3C00, 0, 0, near_offset(path), 0, 0};
    return dos_call(r) ? (i16)r.ax : -1;
}

static void force_handle(i16 from, i16 to)
{
    dos_regs r = {0x4600, (u16)from, (u16)to, 0, 0, 0};
    dos_call(r);
    dos_regs c = {0x3E00, (u16)from, 0, 0, 0, 0};
    dos_call(c);
}

static char *put_number(char *p, u16 v)
{
    char digits[6];
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

static void write_status(const char *path, const char *word, u16 a, u16 b, bool two)
{
    char text[32];
    char *p = text;
    for (; *word != 0; ++word)
        *p++ = *word;
    p = put_number(p, a);
    if (two) {
        *p++ = ' ';
        p = put_number(p, b);
    }
    *p++ = '\r';
    *p++ = '\n';
    i16 h = create_file(path);
    if (h < 0)
        return;
    sys_write(h, text, (u16)(p - text));
    dos_regs c = {0x3E00, (u16)h, 0, 0, 0, 0};
    dos_call(c);
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 255;
    i16 h = sys_open_read(argv[1]);
    if (h < 0)
        return 254;
    i16 n = sys_read(h, plan, plan_max);
    // The program started gets the standard handles and nothing of ours.
    sys_close(h);
    if (n < 0)
        return 253;
    plan[n] = 0;

    // Split off the five lines; the rest is the tail text.
    char *line[line_count];
    char *p = plan;
    for (int i = 0; i < line_count; ++i) {
        line[i] = p;
        while (*p != 0 && *p != '\n')
            ++p;
        if (*p == 0)
            return 252;
        if (p > line[i] && p[-1] == '\r')
            p[-1] = 0;
        *p++ = 0;
    }
    u16 len = (u16)(plan + n - p);
    if (len > 126)
        len = 126;
    tail[0] = (u8)len;
    for (u16 i = 0; i < len; ++i)
        tail[1 + i] = (u8)p[i];
    tail[1 + len] = '\r';

    i16 out = create_file(line[1]);
    i16 err = create_file(line[2]);
    if (out < 0 || err < 0)
        return 251;
    if (line[4][0] != 0) {
        // Inherited, unlike a handle of sys_open_read: the duplicate in
        // handle 0 shares its file entry, and with it that bit.
        dos_regs r = {0x3D00, 0, 0, near_offset(line[4]), 0, 0};
        if (!dos_call(r))
            return 250;
        force_handle((i16)r.ax, 0);
    }
    force_handle(out, 1);
    force_handle(err, 2);

    fill_free_memory();
    u16 error;
    if (!dos_load_exec(line[0], tail, &error)) {
        write_status(line[3], "EXECFAIL ", error, 0, false);
        return 1;
    }
    u16 status = dos_child_status();
    write_status(line[3], "", (u16)(status & 0xFF), (u16)(status >> 8), true);
    return 0;
}
