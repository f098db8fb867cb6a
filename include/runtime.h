// The runtime under every layer: the console streams and the byte scan
// that the configuration code and the DOS helpers share. Built on the
// platform's handle services.
#ifndef VXM_RUNTIME_H
#define VXM_RUNTIME_H

#include "vxm.h"

// Standard error is unbuffered; standard output is unbuffered on a
// character device and otherwise buffered in blocks of 512 bytes. Both
// write a line feed as CR LF.
void out_write(i16 handle, const char *data, u16 count);
void out_text(i16 handle, const char *text);
void out_flush();
// Forgets the buffered state (a new run in the native tests).
void out_reset();

// A whole text to standard output or standard error: the fixed texts are
// written from many places, and these spare each of them the handle.
void out_stdout(const char *text);
void out_stderr(const char *text);

// Offset of the first byte c in p[0..n), or n when there is none; no
// byte behind that one is read.
u16 find_byte(const u8 *p, u16 n, u8 c);
// The count of bytes of p[0..n) through the first c, 0 when there is none.
u16 bytes_through(const u8 *p, u16 n, u8 c);

#endif
