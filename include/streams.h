// The text-mode configuration stream, built on the platform's handle
// services; the console streams come with it from the runtime.
#ifndef VXM_STREAMS_H
#define VXM_STREAMS_H

#include "runtime.h"
#include "vxm.h"

enum { stream_end = -1, stream_block_size = 512 };

// A file read in text mode: carriage returns removed, the first Ctrl-Z
// ends the input, one byte of push-back, an end-of-file condition. Reads
// go into the platform's read area while the stream holds it, into its
// own block otherwise.
//
// The record is declared here only so that a stream can live in static
// storage; its fields are private to text_stream.cpp, which alone reads
// or writes them, through the procedures named friends below.
struct text_stream {
private:
    i16 handle;
    i16 pushed;          // pushed-back byte, or stream_end for none
    u16 pos, len;        // unread bytes are data[pos..len), with carriage
                         // returns but never a Ctrl-Z
    u16 got;             // bytes the last read gave, a Ctrl-Z and all behind it too
    u16 size;            // bytes a read asks for
    u8 *data;            // the read area, or block
    u8 at_eof;           // the end-of-file condition
    u8 finished;         // Ctrl-Z, end of file or a read error was met
    u8 block[stream_block_size];

    static i16 fill(text_stream *s);

    friend i16 stream_open(text_stream *s, const char *path);
    friend i16 stream_handle(const text_stream *s);
    friend i16 stream_get(text_stream *s);
    friend i16 stream_peek(text_stream *s);
    friend void stream_unget(text_stream *s, i16 c);
    friend i16 stream_eof(const text_stream *s);
    friend void stream_skip_line(text_stream *s);
    friend i16 stream_take(text_stream *s, char *buffer, i16 *count, i16 limit);
    friend i16 stream_line_token(text_stream *s, char *buffer, u16 limit, u16 *rest);
    friend void stream_drop(text_stream *s, u16 n);
    friend void stream_release(text_stream *s);
};

// Opens path; non-zero on success. The stream reads into the platform's
// read area when that is larger than its own block.
i16 stream_open(text_stream *s, const char *path);
// Gives the read area back, as before a program starts beside the
// launcher: the bytes read into it but not yet consumed go back to the
// file (its read position moves back over them), the stream reads on
// through its own block, and the platform frees the area. What the stream
// delivers is the same as without the release; when the file cannot move
// back, the input ends there, as after a read error.
void stream_release(text_stream *s);
// The platform handle of an open stream.
i16 stream_handle(const text_stream *s);
// The next byte 0..255, or stream_end.
i16 stream_get(text_stream *s);
// The byte stream_get would give, left to be read; the end-of-file
// condition as stream_get sets it.
i16 stream_peek(text_stream *s);
// Pushes back one byte (not necessarily the one last read); stream_end has
// no effect.
void stream_unget(text_stream *s, i16 c);
i16 stream_eof(const text_stream *s);

// The scans over whole blocks, for the reader's hot paths.
//
// Consumes bytes through the first line feed, whatever stands before it,
// or to the end of the input, which sets the end-of-file condition.
void stream_skip_line(text_stream *s);
// Appends to buffer, from offset *count, and consumes the run of bytes
// that stand next in the current block and can only go on a token: 0x21
// to 0x80, half-width katakana, and pairs of a lead byte and a second
// byte that is no carriage return, the full-width space apart. *count
// grows by the bytes copied, never beyond limit and never by half a pair;
// buffer behind the copied bytes may be written too, never from limit on.
// Copies nothing while a byte is pushed back, and reads no block for the
// run: the caller goes on byte by byte where it stops. Returns the byte
// that stands next, as stream_peek.
i16 stream_take(text_stream *s, char *buffer, i16 *count, i16 limit);
// The first token of the current line in one step, where that can be
// done: nothing pushed back (a used-up block is read first), and a token
// of bytes that stream_take copies whole, standing in the block and ending
// there at a blank or at the line's end. Then copies the token to buffer
// (at most limit bytes, terminated), consumes it, returns its length and
// sets *rest to the bytes after it through the line feed, or to 0 when
// the line goes on beyond the block (stream_skip_line passes over it); 0
// for an indented or empty line, with nothing consumed. -1 with nothing
// consumed when the token must be read byte by byte.
i16 stream_line_token(text_stream *s, char *buffer, u16 limit, u16 *rest);
// Consumes the rest of a line that stream_line_token gave.
void stream_drop(text_stream *s, u16 n);

#endif
