// The configuration file read in text mode through one block buffer. A
// block is cut at its first Ctrl-Z as it comes in, so the unread bytes
// block[pos..len) never hold one and scans over them need not look.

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
    s->at_eof = 0;
    s->finished = 0;
    return 1;
}

i16 stream_fill(text_stream *s)
{
    if (s->finished)
        return 0;
    i16 got = sys_read(s->handle, s->block, stream_block_size);
    if (got <= 0) {
        s->finished = 1;
        return 0;
    }
    // Nothing behind the first Ctrl-Z is read, not even the next block.
    u16 n = find_byte(s->block, (u16)got, ctrl_z);
    if (n != (u16)got)
        s->finished = 1;
    s->pos = 0;
    s->len = n;
    return n != 0;
}

i16 stream_peek(text_stream *s)
{
    i16 c = s->pushed;
    if (c == stream_end) {
        for (;; ++s->pos) {
            if (s->pos == s->len && !stream_fill(s))
                break;
            if (s->block[s->pos] != '\r') {
                c = s->block[s->pos];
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
