// The $ macros of command-line tokens, expanded in place.

#include "config.h"

static char token_scratch[token_scratch_size];

namespace {

// Output within the room: written bytes plus the terminator must fit.
struct expansion {
    char *out;
    i16 room;
    i16 used;

    bool put(const char *text)
    {
        i16 n = (i16)str_len(text);
        if (n == 0)
            return true;
        if (used + n + 1 > room)
            return false;
        for (i16 i = 0; i < n; ++i)
            out[used++] = text[i];
        return true;
    }
};

}  // namespace

enum { whole_name_size = 2 + 65 + 8 + 4 + 1 };

// The four parts one after another: the whole name as split.
static void join_parts(char *whole, const file_name_parts &parts)
{
    const char *pieces[4] = {parts.drive, parts.dir, parts.name, parts.ext};
    u16 o = 0;
    for (const char *piece : pieces)
        for (const char *p = piece; *p != 0; ++p)
            whole[o++] = *p;
    whole[o] = 0;
}

// Writes the macro that letter selects; a letter that is no macro writes
// nothing. False when it does not fit.
static bool put_macro(expansion &e, char letter, const file_name_parts &parts)
{
    if (letter == 'S')
        return e.put("\x81\x41");   // the Shift-JIS comma, not a full-width space
    switch (upper_ascii((u8)letter)) {
    case '$': return e.put("$");
    case ';': return e.put(";");
    case 'A': {
        char whole[whole_name_size];
        join_parts(whole, parts);
        return e.put(whole);
    }
    case 'D': return e.put(parts.drive);
    case 'P': return e.put(parts.dir);
    case 'F': return e.put(parts.name);
    case 'E': return e.put(parts.ext);
    case 'S': return e.put(" ");
    case 'T': return e.put("\t");
    default: return true;
    }
}

i16 expand_token(char *token, i16 room)
{
    file_name_parts parts;
    split_file_name(launch_state.target_name, &parts);
    str_copy_max(token_scratch, token, token_scratch_size - 1);

    expansion e = {token, room, 0};
    for (const char *p = token_scratch; *p != 0 && *p != ';'; ++p) {
        if (*p == '$') {
            if (p[1] == 0)
                break;
            ++p;
            if (!put_macro(e, *p, parts))
                return 0;
        } else {
            char one[2] = {*p, 0};
            if (!e.put(one))
                return 0;
        }
    }
    if (e.used + 1 > room)
        return 0;
    token[e.used] = 0;
    return 1;
}
