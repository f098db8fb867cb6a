// Reading the environment block and making its well-formed copy.

#include "env_block.h"

enum { count_cut = 0xFFFF };

// Offset of the count word behind the strings; 0 when another word is
// there; count_cut when the block ends before a whole word. An empty
// block has it behind one zero or behind two.
static u16 count_word_at(const u8 *block, u16 size, u16 strings)
{
    u16 at = (u16)(strings + 1);
    if (strings == 0 && at < size && block[at] == 0)
        ++at;
    if (at + 1u >= size)
        return count_cut;
    return block[at] == 1 && block[at + 1] == 0 ? at : 0;
}

i16 env_read(const u8 *block, u16 size, bool with_path, env_layout *out)
{
    u16 i = 0;
    // Each string to its zero, until the empty string.
    for (;;) {
        if (i >= size)
            return 0;
        if (block[i] == 0)
            break;
        while (i < size && block[i] != 0)
            ++i;
        if (i >= size)
            return 0;
        ++i;
    }
    out->strings = i;
    out->path_at = 0;
    out->path_len = 0;
    u16 count = with_path ? count_word_at(block, size, i) : 0;
    if (count == count_cut)
        return 0;
    if (count == 0)
        return 1;
    u16 path = (u16)(count + 2);
    u16 n = 0;
    while (path + n < size && block[path + n] != 0)
        ++n;
    if (path + n >= size)
        return 0;
    out->path_at = path;
    out->path_len = n;
    return 1;
}

// Out of line: inlined at its three uses it costs the DOS image bytes.
no_inline(env_strings_bytes) u16 env_strings_bytes(const env_layout &l)
{
    return (u16)(l.strings != 0 ? l.strings + 1 : 2);
}

u16 env_copy_bytes(const env_layout &l)
{
    u32 n = env_strings_bytes(l);
    if (l.path_at != 0)
        n += 2u + l.path_len + 1u;
    return n > 0xFFFF ? 0xFFFF : (u16)n;
}

u16 env_write(u8 *dst, u16 dst_size, const u8 *src, const env_layout &l)
{
    u16 total = env_copy_bytes(l);
    u16 strings_end = env_strings_bytes(l);
    if (total > dst_size || (l.path_at == 0 && total != strings_end))
        return 0;
    // The path moves up or stays: copied from its end, it is safe in place.
    if (l.path_at != 0) {
        u8 *to = dst + strings_end + 2;
        const u8 *from = src + l.path_at + l.path_len + 1;
        for (u8 *p = to + l.path_len + 1; p != to;)
            *--p = *--from;
        to[l.path_len] = 0;
        dst[strings_end] = 1;
        dst[strings_end + 1] = 0;
    }
    u8 *p = dst;
    for (u8 *end = dst + l.strings; p != end;)
        *p++ = *src++;
    for (u8 *end = dst + strings_end; p != end;)
        *p++ = 0;
    return total;
}
