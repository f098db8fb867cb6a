// The command-tail splitter of the DOS start-up.

#include "command_tail.h"

// Cuts a command tail into zero-terminated arguments packed one after another in out, with args
// pointing at each.
static bool is_separator(u8 c) { return c == ' ' || c == '\t'; }

// out needs at most the clamped count plus one byte: a separator between two arguments makes room
// for the terminator.
int split_command_tail(const u8 *text, u16 count, char *out, char **args, int max_args)
{
    if (count > command_tail_max)
        count = command_tail_max;
    u16 end = 0;
    while (end < count && text[end] != '\r')
        ++end;

    int argc = 0;
    u16 i = 0, o = 0;
    while (argc < max_args) {
        while (i < end && is_separator(text[i]))
            ++i;
        if (i == end)
            break;
        args[argc++] = out + o;
        bool quoted = false;
        // Quotes may open mid-argument: a" "b gives one argument, "" an empty one; an unclosed
        // quote runs to the end.
        while (i < end && (quoted || !is_separator(text[i]))) {
            u8 c = text[i++];
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            out[o++] = (char)c;
            if (is_lead_byte(c) && i < end)   // keep a double-byte pair whole
                out[o++] = (char)text[i++];
        }
        out[o++] = 0;
    }
    return argc;
}
