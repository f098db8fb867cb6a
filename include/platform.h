// The services the portable code takes from its platform. The DOS target
// implements them with int 21h (src/dos); the native build with an
// in-memory stand-in that tests control (src/native).
#ifndef VXM_PLATFORM_H
#define VXM_PLATFORM_H

#include "vxm.h"

enum { handle_stdin = 0, handle_stdout = 1, handle_stderr = 2 };

// Writes count bytes to a handle; the count written, or -1.
i16 sys_write(i16 handle, const void *data, u16 count);

// Non-zero when the handle is a character device (console, NUL, ...).
i16 sys_is_device(i16 handle);

// Opens a file for reading in binary; a handle, or -1. No program started
// later inherits the handle: the configuration stays open while they run.
i16 sys_open_read(const char *path);

// Reads up to count bytes; the count read, 0 at the end, -1 on error.
i16 sys_read(i16 handle, void *buffer, u16 count);

// Moves a file's read position back by count bytes; non-zero on success.
i16 sys_seek_back(i16 handle, u16 count);

// Closes a handle that sys_open_read gave.
void sys_close(i16 handle);

// Memory for reads, taken from the free memory above the program's own
// storage: *size bytes at the address returned, at most read_area_max
// (63 sectors: a count that a read's signed result holds), 0 when there
// is no room. It stays the program's until sys_drop_read_area; a program
// started beside the launcher may use it after that.
enum { read_area_max = 0x7E00 };
u8 *sys_read_area(u16 *size);
void sys_drop_read_area();

// Current directory of a drive (0 the current one, 1 A:, ...), written as
// upper-case drive letter, colon, backslash and directory: "C:\" at the
// root, "C:\WORK\PIC" below it. At most size - 1 bytes; 0 on failure.
// DOS needs a buffer of at least 67 bytes, room for the longest directory,
// and fails with a smaller one.
i16 sys_current_dir(u8 drive, char *buffer, u16 size);

// The value of an environment variable, matched by exact name, referring
// into the environment itself; null when it is not set.
const char *sys_getenv(const char *name);

// Bytes the environment takes: its strings and the closing empty string.
u16 sys_environment_size();

// Non-zero when path names an existing file (not a directory, label or
// character device).
i16 sys_file_exists(const char *path);

// Starts the program at the absolute path full_path with the command tail
// tail (count byte, text, carriage return). Child: waits, and sets *status
// to its completion status. Overlay: returns only when the start fails.
// start_ok, or the error code of a failed start.
start_result sys_exec(u8 mode, const char *full_path, const u8 *tail, u8 *status);

// Every command line of a child entry, ready to be started one after
// another: text holds the program's absolute path (ASCIZ) at offset 0,
// then from first_line each line as a flag byte (1: the bad character
// message goes first) and its command tail (count byte, text, CR). texts
// (batch_texts of them) are what the platform writes while the lines run:
// from index 0 the message of each error code from error_noent on (the
// last one for any code past them), then the bad character message and
// the key prompt.
enum {
    batch_text_size = 1024,
    batch_bad_character = error_other,   // error texts before it
    batch_key_prompt,
    batch_texts,
};
struct child_batch {
    u8 wait_at_end;
    u8 lines;
    u16 first_line, used;
    const char *const *texts;
    u8 text[batch_text_size];
};

// Memory for child mode's batch, taken from the free memory above the
// program's own storage once the read area has been given back; null
// when there is no room. It stays the program's to its end.
child_batch *sys_batch_area();

// Runs the lines of batch as children, in order and each waited for, from
// a small resident part in place of the launcher; then the key wait
// (drain, prompt, a key, drain) when wait_at_end asks for it, and ends the
// process with 0, or 1 after a start failed and its message went to
// standard error. Returns start_ok with nothing started when it cannot
// take over (a text it cannot keep while the lines run, say), the error
// code when the program cannot start at all.
start_result sys_exec_batch(const child_batch *batch);

// Non-zero when a key is waiting; does not wait.
i16 key_available();
// Reads one key without echo; waits for it.
i16 read_key();

#endif
