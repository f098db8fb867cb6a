// Finding the entry whose pattern matches the file name.

#include "config.h"
#include "platform.h"
#include "texts.h"

i16 match_part(const char *pattern, const char *name)
{
    const u8 *p = (const u8 *)pattern;
    const u8 *s = (const u8 *)name;
    while (*p != 0 && *s != 0) {
        if (*p == '*')
            return 0;
        if (upper_ascii(*p) != upper_ascii(*s) && *p != '?')
            break;
        ++p;
        ++s;
    }
    return (i16)(*p - *s);
}

i16 match_file_name(const char *pattern, const char *name)
{
    file_name_parts want, have;
    split_file_name(pattern, &want);
    split_file_name(name, &have);
    if (have.ext[0] == 0) {
        have.ext[0] = '.';
        have.ext[1] = 0;
    }
    const char *wanted[4] = {want.drive, want.dir, want.name, want.ext};
    const char *given[4] = {have.drive, have.dir, have.name, have.ext};
    for (int i = 0; i < 4; ++i)
        if (wanted[i][0] != 0 && match_part(wanted[i], given[i]) != 0)
            return 0;
    return 1;
}

// A token that begins "-W" or "/w" (either case) marks a -W line.
static bool is_wait_line(const char *token)
{
    return (token[0] == '-' || token[0] == '/') && (token[1] == 'W' || token[1] == 'w');
}

i16 find_entry(text_stream *s)
{
    char pattern[pattern_buffer_size];
    for (;;) {
        if (skip_blanks(s) == 0) {
            // A first token the reader cannot deliver whole (too long, or
            // cut by the end of the file) is passed over with its line.
            char *end = read_token(pattern, pattern_buffer_size - 1, s);
            if (end != 0 && end != pattern) {
                if (is_wait_line(pattern))
                    launch_state.wait_at_end = 1;
                else if (match_file_name(pattern, launch_state.target_name))
                    return 1;
            }
        }
        skip_line(s);
        if (stream_eof(s))
            return 0;
    }
}

void report_no_entry()
{
    out_text(handle_stderr, text_no_entry_head);
    out_text(handle_stderr, launch_state.target_name);
    out_text(handle_stderr, text_no_entry_tail);
}
