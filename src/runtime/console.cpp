// Standard output and standard error as text streams: LF goes out as
// CR LF. Standard output collects a block when it is not a device.

#include "platform.h"
#include "runtime.h"

enum { out_block = 512 };

unzeroed(out_buffer) static char out_buffer[out_block];
static u16 out_used;
static u8 out_mode_known;   // the device test is made at the first write
static u8 out_buffered;

static void write_raw(i16 handle, const char *data, u16 count)
{
    if (count != 0)
        sys_write(handle, data, count);
}

static void flush_stdout()
{
    write_raw(handle_stdout, out_buffer, out_used);
    out_used = 0;
}

static void put_stdout(char c)
{
    if (out_used == out_block)
        flush_stdout();
    out_buffer[out_used++] = c;
}

// Unbuffered text: runs of bytes go out whole, each LF as CR LF.
static void write_direct(i16 handle, const char *data, u16 count)
{
    static const char crlf[2] = {'\r', '\n'};
    const char *start = data;
    const char *end = data + count;
    for (const char *p = data; p != end; ++p) {
        if (*p == '\n') {
            write_raw(handle, start, (u16)(p - start));
            write_raw(handle, crlf, 2);
            start = p + 1;
        }
    }
    write_raw(handle, start, (u16)(end - start));
}

void out_write(i16 handle, const char *data, u16 count)
{
    if (handle == handle_stdout) {
        if (!out_mode_known) {
            out_buffered = sys_is_device(handle_stdout) ? 0 : 1;
            out_mode_known = 1;
        }
        if (out_buffered) {
            for (const char *end = data + count; data != end; ++data) {
                if (*data == '\n')
                    put_stdout('\r');
                put_stdout(*data);
            }
            return;
        }
    }
    write_direct(handle, data, count);
}

void out_text(i16 handle, const char *text)
{
    out_write(handle, text, str_len(text));
}

void out_stdout(const char *text)
{
    out_text(handle_stdout, text);
}

void out_stderr(const char *text)
{
    out_text(handle_stderr, text);
}

void out_flush()
{
    flush_stdout();
}

void out_reset()
{
    out_used = 0;
    out_mode_known = 0;
    out_buffered = 0;
}
