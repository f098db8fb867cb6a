// Stand-in command interpreter for the tests: appends to a log what it was
// given (command tail with its count byte, program path, environment) and
// the memory around it, then ends with the status its arguments ask for.
//
//   PROBE [/c] [exit=N] [vanish] [say] [root] [anything...]
//
// The log is C:\PROBE.LOG, or the file named by PROBELOG. Each run appends
//   run
//   tail=COUNT:TEXT      the raw tail text, exactly as DOS passed it
//   after=HH             the byte behind it (a CR), in hex
//   path=PROGRAM PATH    as DOS put it behind the environment
//   psp=SEG parent=SEG   in hex
//   free=PARAGRAPHS      the largest free block (int 21h 48h, BX=FFFFh)
//   stack=BYTES sp=SP    with STACKAT=OFFSET,SIZE (hex): how much of the
//                        parent's stack area at that offset was ever used,
//                        and the parent's stack pointer at the start (hex)
//   env=NAME=VALUE       one line each
//   envraw=HEX           the block DOS gave, up to the path's zero, in hex
//                        (read where it was: the start-up freed it but
//                        nothing has been allocated since)
//   handles=HEX          the 20 entries of its handle table (PSP:18h) as
//                        DOS gave it, FF for a closed handle
//   fcbs=HEX             drive and name (12 bytes) of each of the two FCBs
//                        DOS filled in the PSP (5Ch, 6Ch)
//   end
// exit=N ends with status N; vanish renames the probe's own file to a .OLD
// name, so that it cannot be started again under its name; say writes
// "said" and the tail text, with a line end, to standard output and to
// standard error, so that a test sees where a child's output falls among
// the launcher's; root makes the root the current directory, as "cd \"
// would.

#include "dos.h"
#include "env_block.h"
#include "platform.h"

static const char default_log[] = "C:\\PROBE.LOG";

static char line[600];
static u16 line_len;

static void put(const char *s)
{
    for (; *s != 0 && line_len < sizeof line; ++s)
        line[line_len++] = *s;
}

static void put_bytes(const u8 *p, u16 n)
{
    for (u16 i = 0; i < n && line_len < sizeof line; ++i)
        line[line_len++] = (char)p[i];
}

static void put_number(u32 v, u16 base)
{
    char digits[12];
    u16 n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[v % base];
        v /= base;
    } while (v != 0);
    while (n > 0 && line_len < sizeof line)
        line[line_len++] = digits[--n];
}

static i16 log_handle = -1;

static void end_line()
{
    put("\r\n");
    if (log_handle >= 0)
        sys_write(log_handle, line, line_len);
    line_len = 0;
}

static i16 open_log(const char *path)
{
    dos_regs r = {0x3D01, 0, 0, near_offset(path), 0, 0};
    if (dos_call(r)) {
        dos_regs end = {0x4202, r.ax, 0, 0, 0, 0};
        dos_call(end);
        return (i16)r.ax;
    }
    dos_regs c = {0x3C00, 0, 0, near_offset(path), 0, 0};
    return dos_call(c) ? (i16)c.ax : -1;
}

static u32 parse(const char *s, u16 base)
{
    u32 v = 0;
    for (; *s != 0 && *s != ','; ++s) {
        u8 c = upper_ascii((u8)*s);
        u16 d = c >= 'A' ? (u16)(c - 'A' + 10) : (u16)(c - '0');
        if (d >= base)
            break;
        v = v * base + d;
    }
    return v;
}

static bool starts_with(const char *s, const char *head)
{
    for (; *head != 0; ++s, ++head)
        if (upper_ascii((u8)*s) != (u8)*head)
            return false;
    return true;
}

// Bytes of the parent's stack area that are no longer zero, counted from
// the low end where the stack would grow to. The area starts zeroed.
static u16 parent_stack_used(const char *place)
{
    u16 offset = (u16)parse(place, 16);
    const char *comma = place;
    while (*comma != 0 && *comma != ',')
        ++comma;
    u16 size = *comma == ',' ? (u16)parse(comma + 1, 16) : 0;
    u16 parent = psp.parent;
    u16 untouched = 0;
    while (untouched < size && far_byte(parent, (u16)(offset + untouched)) == 0)
        ++untouched;
    return (u16)(size - untouched);
}

static void rename_to_old(const char *path)
{
    static char renamed[path_buffer_size];
    u16 n = 0, dot = 0xFFFF;
    for (; path[n] != 0 && n + 5u < sizeof renamed; ++n) {
        renamed[n] = path[n];
        if (path[n] == '.')
            dot = n;
        if (path[n] == '\\')
            dot = 0xFFFF;
    }
    if (dot != 0xFFFF)
        n = dot;
    str_copy_max(renamed + n, ".OLD", 4);
    dos_regs r = {0x5600, 0, 0, near_offset(path), 0, near_offset(renamed)};
    dos_call(r);   // ES = DS
}

// Bytes of the command tail's text shown: all of them, up to 126.
static u16 tail_shown() { return psp.tail_count <= 126 ? psp.tail_count : 126; }

static void say_tail()
{
    put("said");
    put_bytes(psp.tail_text, tail_shown());
    put("\r\n");
    sys_write(handle_stdout, line, line_len);
    sys_write(handle_stderr, line, line_len);
    line_len = 0;
}

int main(int argc, char **argv)
{
    // Before the log takes a handle of its own.
    u8 handles[20];
    for (u16 i = 0; i < sizeof handles; ++i)
        handles[i] = psp.handles[i];
    u8 fcbs[24];
    for (u16 i = 0; i < 12; ++i) {
        fcbs[i] = psp.fcb1[i];
        fcbs[12 + i] = psp.fcb2[i];
    }
    const char *log = sys_getenv("PROBELOG");
    log_handle = open_log(log != 0 && log[0] != 0 ? log : default_log);

    put("run");
    end_line();
    put("tail=");
    put_number(psp.tail_count, 10);
    put(":");
    put_bytes(psp.tail_text, tail_shown());
    end_line();
    put("after=");
    put_number(psp.tail_text[tail_shown()], 16);
    end_line();
    put("path=");
    put(argv[0]);
    end_line();

    dos_regs me = {0x6200, 0, 0, 0, 0, 0};
    dos_call(me);
    put("psp=");
    put_number(me.bx, 16);
    put(" parent=");
    put_number(psp.parent, 16);
    end_line();
    dos_regs mem = {0x4800, 0xFFFF, 0, 0, 0, 0};
    dos_call(mem);
    put("free=");
    put_number(mem.bx, 10);
    end_line();
    const char *stack_at = sys_getenv("STACKAT");
    if (stack_at != 0) {
        put("stack=");
        put_number(parent_stack_used(stack_at), 10);
        put(" sp=");
        put_number(far_word(psp.parent, offsetof(psp_record, dos_stack)), 16);
        end_line();
    }
    for (const char *e = dos_environment; *e != 0;) {
        put("env=");
        put(e);
        end_line();
        while (*e != 0)
            ++e;
        ++e;
    }
    if (dos_environment_origin != 0) {
        static u8 raw[256];
        far_copy(raw, dos_environment_origin, 0, sizeof raw);
        env_layout l;
        u16 n = env_read(raw, sizeof raw, true, &l) && l.path_at != 0
                    ? (u16)(l.path_at + l.path_len + 1) : (u16)64;
        put("envraw=");
        for (u16 i = 0; i < n && line_len + 2u < sizeof line; ++i) {
            line[line_len++] = "0123456789ABCDEF"[raw[i] >> 4];
            line[line_len++] = "0123456789ABCDEF"[raw[i] & 15];
        }
        end_line();
    }
    put("handles=");
    for (u16 i = 0; i < sizeof handles; ++i) {
        put_number(handles[i] >> 4, 16);
        put_number(handles[i] & 15, 16);
    }
    end_line();
    put("fcbs=");
    for (u16 i = 0; i < sizeof fcbs; ++i) {
        put_number(fcbs[i] >> 4, 16);
        put_number(fcbs[i] & 15, 16);
    }
    end_line();
    put("end");
    end_line();
    if (log_handle >= 0) {
        dos_regs c = {0x3E00, (u16)log_handle, 0, 0, 0, 0};
        dos_call(c);
    }

    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (starts_with(argv[i], "EXIT="))
            status = (int)parse(argv[i] + 5, 10);
        else if (starts_with(argv[i], "VANISH"))
            rename_to_old(argv[0]);
        else if (starts_with(argv[i], "SAY"))
            say_tail();
        else if (starts_with(argv[i], "ROOT")) {
            dos_regs r = {0x3B00, 0, 0, near_offset("\\"), 0, 0};
            dos_call(r);
        }
    }
    return status;
}
