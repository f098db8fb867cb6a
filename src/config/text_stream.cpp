// The configuration file read in text mode through one buffer: the
// platform's read area while the stream holds it, else its own block. A
// read is cut at its first Ctrl-Z as it comes in, so the unread bytes
// data[pos..len) never hold one and scans over them need not look. This
// file alone touches a stream's fields.

#include "config.h"
#include "platform.h"

enum { ctrl_z = 0x1A };

i16 stream_open(text_stream *s, const char *path)
{
    i16 h = sys_open_read(path);
    if (h < 0)
        return 0;
    s->handle = h;
    s->pushed = stream_end;
    s->pos = 0;
    s->len = 0;
    s->got = 0;
    s->at_eof = 0;
    s->finished = 0;
    // Whole sectors a read: the file position then stays on a sector's
    // start, where DOS reads straight into the buffer.
    u16 area;
    s->data = sys_read_area(&area);
    if (area > read_area_max)
        area = read_area_max;
    s->size = (u16)(area & ~(stream_block_size - 1));
    if (s->size <= stream_block_size) {
        s->data = s->block;
        s->size = stream_block_size;
    }
    return 1;
}

// The area goes back even when it was too small to read into.
void stream_release(text_stream *s)
{
    if (s->data != s->block) {
        u16 rest = (u16)(s->got - s->pos);
        // A Ctrl-Z among the bytes moved back over is met again with them.
        if (rest != 0)
            s->finished = !sys_seek_back(s->handle, rest);
        s->pos = 0;
        s->len = 0;
        s->got = 0;
        s->data = s->block;
        s->size = stream_block_size;
    }
    sys_drop_read_area();
}

i16 stream_handle(const text_stream *s)
{
    return s->handle;
}

// Once data[pos..len) is used up, reads the next block; non-zero when it
// holds a byte, 0 at the end of the input.
i16 text_stream::fill(text_stream *s)
{
    if (s->finished)
        return 0;
    i16 got = sys_read(s->handle, s->data, s->size);
    if (got <= 0) {
        s->finished = 1;
        return 0;
    }
    // Nothing behind the first Ctrl-Z is read, not even the next block.
    u16 n = find_byte(s->data, (u16)got, ctrl_z);
    if (n != (u16)got)
        s->finished = 1;
    s->pos = 0;
    s->len = n;
    s->got = (u16)got;
    return n != 0;
}

i16 stream_peek(text_stream *s)
{
    i16 c = s->pushed;
    if (c == stream_end) {
        for (;; ++s->pos) {
            if (s->pos == s->len && !text_stream::fill(s))
                break;
            if (s->data[s->pos] != '\r') {
                c = s->data[s->pos];
                break;
            }
        }
    }
    s->at_eof = (c == stream_end);
    return c;
}

i16 stream_get(text_stream *s)
{
    i16 c = stream_peek(s);
    if (s->pushed != stream_end)
        s->pushed = stream_end;
    else if (c != stream_end)
        ++s->pos;
    return c;
}

void stream_unget(text_stream *s, i16 c)
{
    if (c == stream_end)
        return;
    s->pushed = c;
    s->at_eof = 0;
}

i16 stream_eof(const text_stream *s)
{
    return s->at_eof;
}

void stream_skip_line(text_stream *s)
{
    i16 c = s->pushed;
    s->pushed = stream_end;
    while (c != '\n') {
        if (s->pos == s->len && !text_stream::fill(s)) {
            s->at_eof = 1;
            return;
        }
        u16 left = (u16)(s->len - s->pos);
        u16 k = find_byte(s->data + s->pos, left, '\n');
        s->pos = (u16)(s->pos + k);
        if (k != left) {
            ++s->pos;
            break;
        }
    }
    s->at_eof = 0;
}

// Bytes 0x21 to 0x80 only ever go on a token: no blank, line feed,
// carriage return or lead byte is among them. In bytes: in the DOS build
// the widened form costs two moves a byte of the copy below.
static bool is_plain(u8 c)
{
    return (u8)(c - 0x21) < 0x60;
}

static bool is_kana(u8 c)
{
    return (u8)(c - 0xA0) < 0x40;
}

// stream_take over p[0..n). Inlined at both calls, the line token's above
// all: out of line, a scan spends more instructions in the call's entry
// and exit and in the registers its callers save.
force_inline(copy_whole) inline static u16 copy_whole(char *out, const u8 *p, u16 n)
{
    const u8 *q = p;
    const u8 *stop = p + n;
    // Four bytes at a time while all four are 0x21 to 0x7F: adding 0x5F
    // sets the top bit of exactly those bytes below 0x80 that are 0x21 or
    // more (a carry only comes from a byte that fails anyway). Fewer steps
    // over the long tokens of a scan, for more code; off, the byte loop
    // below copies them all.
    for (u16 dwords = fast_path(dword_copy) ? (u16)(n / 4) : 0; dwords != 0; --dwords) {
        u32 x;
        __builtin_memcpy(&x, q, 4);
        u32 failing = ~((x + 0x5F5F5F5Fu) & ~x) & 0x80808080u;
        // All four go to out: the bytes behind the run are copied again
        // or lie behind the token, within the caller's n.
        __builtin_memcpy(out, &x, 4);
        if (failing != 0) {
            // The lowest failing byte is told right (no carry reaches it):
            // the run ends there, most often at the blank after the token.
            u16 run = (u16)(__builtin_ctz(failing) >> 3);
            out += run;
            q += run;
            if (*q <= ' ')
                return (u16)(q - p);
            break;
        }
        out += 4;
        q += 4;
    }
    while (q != stop) {
        u8 c = *q;
        if (is_plain(c) || is_kana(c)) {
            *out++ = (char)c;
            ++q;
            continue;
        }
        // Blanks end the token; control bytes are rare enough for stream_get.
        // Above 0x20 only 0x81 to 0x9F and 0xE0 to 0xFF are left here, all
        // of them lead bytes but 0xFD to 0xFF.
        if (c <= 0x20 || c >= 0xFD || q + 1 == stop)
            break;
        u8 second = q[1];
        if (second == '\r' || (c == full_width_space_1 && second == full_width_space_2))
            break;
        out[0] = (char)c;
        out[1] = (char)second;
        out += 2;
        q += 2;
    }
    return (u16)(q - p);
}

i16 stream_take(text_stream *s, char *buffer, i16 *count, i16 limit)
{
    i16 room = (i16)(limit - *count);
    if (s->pushed == stream_end && room > 0) {
        u16 left = (u16)(s->len - s->pos);
        u16 n = copy_whole(buffer + *count, s->data + s->pos, left < (u16)room ? left : (u16)room);
        s->pos = (u16)(s->pos + n);
        *count = (i16)(*count + n);
    }
    // Most often a blank stands next in the block; anything else is for
    // stream_peek.
    if (s->pushed == stream_end && s->pos != s->len && s->data[s->pos] != '\r')
        return s->data[s->pos];
    return stream_peek(s);
}

// Does the byte at k of line[0..left) end a token read in one step: a
// blank, the line feed, or a carriage return just before it?
static bool ends_line_token(const u8 *line, u16 k, u16 left)
{
    if (k == left)
        return false;
    u8 e = line[k];
    return e == '\r' ? k + 1 != left && line[k + 1] == '\n' : is_blank(e);
}

i16 stream_line_token(text_stream *s, char *buffer, u16 limit, u16 *rest)
{
    if (s->pushed != stream_end || (s->pos == s->len && !text_stream::fill(s)))
        return -1;
    const u8 *line = s->data + s->pos;
    u16 left = (u16)(s->len - s->pos);
    // An indented or empty line gives an empty token: it stops at once,
    // on the blank or the line's end.
    u16 k = line[0] > ' ' ? copy_whole(buffer, line, left < limit ? left : limit) : 0;
    if (!ends_line_token(line, k, left))
        return -1;
    // The line feed is looked for behind the token only; the rest of a
    // line that goes on beyond the block is left to stream_skip_line.
    buffer[k] = 0;
    s->pos = (u16)(s->pos + k);
    *rest = bytes_through(line + k, (u16)(left - k), '\n');
    return (i16)k;
}

void stream_drop(text_stream *s, u16 n)
{
    s->pos = (u16)(s->pos + n);
}
