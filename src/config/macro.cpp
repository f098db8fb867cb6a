// The $ macros of command-line tokens, expanded in place.

#include "config.h"
#include "scratch.h"

unzeroed(scratch) scratch_storage scratch;
static char *const token_scratch = scratch.token;

// Output within the room: written bytes plus the terminator must fit.
struct expansion {
    char *out;
    i16 room;
    i16 used;
};

// Writes count strings one after another, all of them or, when they do
// not fit, none; false then.
static bool put(expansion &e, const char *const *texts, u16 count)
{
    i16 n = 0;
    for (u16 i = 0; i < count; ++i)
        n = (i16)(n + str_len(texts[i]));
    if (n == 0)
        return true;
    if (e.used + n + 1 > e.room)
        return false;
    for (u16 i = 0; i < count; ++i)
        for (const char *p = texts[i]; *p != 0; ++p)
            e.out[e.used++] = *p;
    return true;
}

static bool put_byte(expansion &e, char c)
{
    const char one[2] = {c, 0};
    const char *text = one;
    return put(e, &text, 1);
}

// Writes the macro that letter selects; a letter that is no macro writes
// nothing. False when it does not fit.
static bool put_macro(expansion &e, char letter, const file_name_parts &parts)
{
    // "$S" alone keeps its case: the Shift-JIS comma, where "$s" is a blank.
    static const char comma[] = "\x81\x41";   // not a full-width space
    const char *pieces[4] = {parts.drive, parts.dir, parts.name, parts.ext};
    if (letter == 'S') {
        const char *text = comma;
        return put(e, &text, 1);
    }
    switch (upper_ascii((u8)letter)) {
    case 'D':
        return put(e, pieces, 1);
    case 'P':
        return put(e, pieces + 1, 1);
    case 'F':
        return put(e, pieces + 2, 1);
    case 'E':
        return put(e, pieces + 3, 1);
    case 'A':
        return put(e, pieces, 4);
    case '$':
        return put_byte(e, '$');
    case ';':
        return put_byte(e, ';');
    case 'S':
        return put_byte(e, ' ');
    case 'T':
        return put_byte(e, '\t');
    default:
        return true;
    }
}

// In static storage, as the scratch copy: its fields are then reached by
// fixed addresses, which keeps the code short.
static expansion e;

i16 expand_token(char *token, i16 room)
{
    // Most tokens hold no macro: they stay as they are, cut at a ';',
    // with no copy and no split of the file name.
    u16 n = 0;
    while (token[n] != 0 && token[n] != ';' && token[n] != '$')
        ++n;
    if (token[n] != '$') {
        if ((i16)(n + 1) > room)
            return 0;
        token[n] = 0;
        return 1;
    }
    file_name_parts parts;
    split_file_name(launch_state.target_name, &parts);
    str_copy_max(token_scratch, token, token_scratch_size - 1);

    e = {token, room, 0};
    for (const char *p = token_scratch; *p != 0 && *p != ';'; ++p) {
        if (*p == '$') {
            if (p[1] == 0)
                break;
            ++p;
            if (!put_macro(e, *p, parts))
                return 0;
        } else if (!put_byte(e, *p)) {
            return 0;
        }
    }
    if (e.used + 1 > room)
        return 0;
    token[e.used] = 0;
    return 1;
}
