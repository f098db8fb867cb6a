// The text-mode configuration stream, built on the platform's handle
// services; the console streams come with it from the runtime.
#ifndef VXM_STREAMS_H
#define VXM_STREAMS_H

#include "runtime.h"
#include "vxm.h"

enum { stream_end = -1, stream_block_size = 512 };

// A file read in text mode: carriage returns removed, the first Ctrl-Z
// ends the input, one byte of push-back, an end-of-file condition.
struct text_stream {
    i16 handle;
    i16 pushed;          // pushed-back byte, or stream_end for none
    u16 pos, len;        // unread bytes of block are block[pos..len), with
                         // carriage returns but never a Ctrl-Z
    u8 at_eof;           // the end-of-file condition
    u8 finished;         // Ctrl-Z, end of file or a read error was met
    u8 block[stream_block_size];
};

// Opens path; non-zero on success.
i16 stream_open(text_stream *s, const char *path);
// The next byte 0..255, or stream_end.
i16 stream_get(text_stream *s);
// The byte stream_get would give, left to be read; the end-of-file
// condition as stream_get sets it.
i16 stream_peek(text_stream *s);
// Pushes back one byte (not necessarily the one last read); stream_end has
// no effect.
void stream_unget(text_stream *s, i16 c);
i16 stream_eof(const text_stream *s);

// For scans over the block itself, which go behind the pushed-back byte:
// once block[pos..len) is used up, reads the next block; non-zero when it
// holds a byte, 0 at the end of the input.
i16 stream_fill(text_stream *s);

#endif
