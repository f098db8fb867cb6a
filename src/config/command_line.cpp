// One command line of an entry, gathered token by token into arg_area.

#include "config.h"

char arg_area[arg_area_size];

// Tokens that fit into the argument list behind the interpreter and "/c",
// leaving the null entry.
enum { max_tokens = arg_list_size - arg_first_token - 1 };

i16 read_command_line(const char **list, char *area, text_stream *s)
{
    i16 room = arg_area_size;
    char *place = area;
    i16 entries = 0;

    if (read_token(place, (i16)(room - 1), s) == 0) {
        list[0] = 0;
        return 0;
    }
    for (;;) {
        // A token whose expansion does not fit is left out with the rest
        // of its line, and the list is closed behind the tokens before it.
        if (!expand_token(place, room)) {
            skip_line(s);
            list[entries] = 0;
            return 0;
        }
        list[entries++] = place;
        i16 len = (i16)str_len(place);
        room = (i16)(room - len - 1);
        if (len == 0) {
            skip_line(s);
            break;
        }
        place += len + 1;
        skip_blanks(s);
        i16 c = stream_get(s);
        if (c == '\n')
            break;
        stream_unget(s, c);
        // Past the last entry the rest of the line is dropped, so that it
        // cannot turn into a command line of its own.
        if (entries == max_tokens) {
            skip_line(s);
            break;
        }
        // Not even an empty token's terminator would fit any more.
        if (room < 1)
            break;
        if (read_token(place, (i16)(room - 1), s) == 0)
            break;
    }
    list[entries] = 0;
    return 1;
}
