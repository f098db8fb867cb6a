// The command-tail splitter of the DOS start-up.

#include "command_tail.h"

// A single pass copies each argument into out and records its start in args; text left over once
// max_args arguments are taken is dropped without an error.
static bool is_separator(u8 c) { return c == ' ' || c == '\t'; }

int split_command_tail(const u8 *text, u16 count, char *out, char **args, int max_args)
{
    if (count > command_tail_max)
        count = command_tail_max;
    const u8 *end = text;
    while (end < text + count && *end != '\r')
        ++end;

    int argc = 0;
    const u8 *p = text;
    while (argc < max_args) {
        while (p < end && is_separator(*p))
            ++p;
        if (p == end)
            break;
        args[argc++] = out;
        bool quoted = false;
        while (p < end && (quoted || !is_separator(*p))) {
            u8 c = *p++;
            // A quote only toggles grouping and never ends an argument: a"b c"d gives ab cd, and
            // an unclosed quote runs to the end.
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            *out++ = (char)c;
            if (is_lead_byte(c) && p < end)   // keep a double-byte pair whole
                *out++ = (char)*p++;
        }
        *out++ = 0;
    }
    return argc;
}
