// Finding the entry whose pattern matches the file name.

#include "config.h"
#include "platform.h"
#include "texts.h"

enum { pattern_buffer_size = 256 };

// match_part of the first length bytes of pattern (fewer when it ends
// before).
static i16 match_first(const char *pattern, u16 length, const char *name)
{
    const u8 *p = (const u8 *)pattern;
    const u8 *s = (const u8 *)name;
    for (; length != 0 && *p != 0 && *s != 0; --length, ++p, ++s) {
        if (*p == '*')
            return 0;
        if (*p != *s && *p != '?' && upper_ascii(*p) != upper_ascii(*s))
            break;
    }
    return (i16)((length != 0 ? *p : 0) - *s);
}

i16 match_part(const char *pattern, const char *name)
{
    return match_first(pattern, 0xFFFF, name);
}

void split_match_name(const char *name, file_name_parts *parts)
{
    split_file_name(name, parts);
    if (parts->ext[0] == 0) {
        parts->ext[0] = '.';
        parts->ext[1] = 0;
    }
}

// An empty part of the pattern matches any part of the name.
static bool part_matches(const char *want, const char *have)
{
    return want[0] == 0 || match_part(want, have) == 0;
}

static bool parts_match(const file_name_parts &want, const file_name_parts &have)
{
    return part_matches(want.drive, have.drive) && part_matches(want.dir, have.dir) &&
           part_matches(want.name, have.name) && part_matches(want.ext, have.ext);
}

// match_split_name of a pattern of size bytes, none of them zero and the
// first no blank.
static i16 match_split_token(const char *pattern, u16 size, const file_name_parts *have)
{
    // Most patterns fail on the extension, and some are a name alone: the
    // end of the pattern tells both without the whole split.
    const char *part;
    u16 length;
    i16 tail = split_tail_of(pattern, split_text_length(size), &part, &length);
    if (tail == tail_name)
        return length == 0 || match_first(part, length, have->name) == 0;
    if (tail == tail_ext) {
        // The byte after the period tells most patterns apart without the
        // call (have->ext begins with its period): unless it is a wildcard,
        // two bytes that differ in more than the case bit never match.
        char first = part[1];
        if ((first != '*' && first != '?' && ((first ^ have->ext[1]) & 0xDF) != 0) ||
            match_first(part, length, have->ext) != 0)
            return 0;
    }
    file_name_parts want;
    split_file_name(pattern, &want);
    return parts_match(want, *have);
}

i16 match_split_name(const char *pattern, const file_name_parts *have)
{
    while (*pattern == ' ')
        ++pattern;
    return match_split_token(pattern, str_len(pattern), have);
}

i16 match_file_name(const char *pattern, const char *name)
{
    file_name_parts have;
    split_match_name(name, &have);
    return match_split_name(pattern, &have);
}

// A token that begins "-W" or "/w" (either case) marks a -W line.
static bool is_wait_line(const char *token)
{
    return (token[0] == '-' || token[0] == '/') && (token[1] == 'W' || token[1] == 'w');
}

// The first token of a line: a -W line's mark, the entry's pattern, or
// neither. An empty one (it began with a zero byte) would match every name.
static bool entry_starts(const char *pattern, u16 length, const file_name_parts &target)
{
    if (length == 0)
        return false;
    if (is_wait_line(pattern)) {
        launch_state.wait_at_end = 1;
        return false;
    }
    return match_split_token(pattern, length, &target) != 0;
}

// A line's first token the byte reader's way, for lines the block does
// not hold whole: its length, 0 for none (an indented line is passed over
// whole: skip_line would pass over its blanks as well; a token the reader
// cannot deliver whole, too long or cut by the end of the file, is passed
// over with its line). Its text ends at its first zero byte.
static u16 read_first_token(char *pattern, text_stream *s)
{
    i16 c = stream_peek(s);
    if (c != stream_end && c != '\n' && is_blank((u8)c))
        return 0;
    char *end = read_token(pattern, pattern_buffer_size - 1, s);
    return end != 0 ? str_len(pattern) : 0;
}

i16 find_entry(text_stream *s)
{
    char pattern[pattern_buffer_size];
    file_name_parts target;
    split_match_name(launch_state.target_name, &target);
    for (;;) {
        // Most lines stand whole in the block: their token is taken in one
        // step, and the line passed over without a second scan.
        u16 rest;
        i16 got = stream_line_token(s, pattern, pattern_buffer_size - 1, &rest);
        u16 length = got >= 0 ? (u16)got : read_first_token(pattern, s);
        if (length != 0 && entry_starts(pattern, length, target))
            return 1;
        if (got >= 0 && rest != 0) {
            stream_drop(s, rest);
            continue;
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
