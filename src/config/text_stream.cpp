// The configuration file read in text mode through one block buffer.

#include "platform.h"
#include "streams.h"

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

// Next raw byte from the file, or stream_end after the end, a read error
// or the first Ctrl-Z; nothing is read past any of them.
static i16 next_raw(text_stream *s)
{
    if (s->pos == s->len) {
        if (s->finished)
            return stream_end;
        i16 got = sys_read(s->handle, s->block, stream_block_size);
        if (got <= 0) {
            s->finished = 1;
            return stream_end;
        }
        s->pos = 0;
        s->len = (u16)got;
    }
    u8 c = s->block[s->pos++];
    if (c == 0x1A) {
        s->finished = 1;
        s->pos = s->len;
        return stream_end;
    }
    return c;
}

i16 stream_get(text_stream *s)
{
    i16 c;
    if (s->pushed != stream_end) {
        c = s->pushed;
        s->pushed = stream_end;
    } else {
        do
            c = next_raw(s);
        while (c == '\r');
    }
    s->at_eof = (c == stream_end);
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
