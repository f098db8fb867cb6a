// The environment block DOS gives a program: NAME=value strings, each with
// its zero, closed by an empty string; from DOS 3 on a count word (1) and
// the program's full path follow. With no strings DOS writes two zeros
// before the count word; a block with one zero there is read as well.
#ifndef VXM_ENV_BLOCK_H
#define VXM_ENV_BLOCK_H

#include "vxm.h"

struct env_layout {
    u16 strings;    // bytes of the strings, each with its zero; 0 for none
    u16 path_at;    // offset of the program path in the block; 0 for none
    u16 path_len;
};

// Reads the block of at most size bytes; with_path: look for the count
// word and the path behind the strings (a word other than 1 means there
// is no path). Non-zero when the block (its count word and path included)
// ends within size; 0 when it runs on past it.
i16 env_read(const u8 *block, u16 size, bool with_path, env_layout *out);

// Bytes of the strings and their closing zero in a well-formed copy: two
// zeros when there are no strings, as DOS lays out an empty environment.
u16 env_strings_bytes(const env_layout &l);

// Bytes of the whole copy: the strings, and the count word and path.
u16 env_copy_bytes(const env_layout &l);

// Writes the well-formed copy of the block src into dst, which holds
// dst_size bytes; dst may be src itself (the copy is never shorter than
// what it is made from). Returns the bytes written, or 0 when the copy
// would not fit whole, in which case nothing is written.
u16 env_write(u8 *dst, u16 dst_size, const u8 *src, const env_layout &l);

#endif
