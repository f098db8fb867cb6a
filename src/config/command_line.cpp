// One command line of an entry, gathered token by token into arg_area.

#include "config.h"

unzeroed(arg_area) char arg_area[arg_area_size];

// Tokens that fit into the argument list behind the interpreter and "/c",
// leaving the null entry.
enum { max_tokens = arg_list_size - arg_first_token - 1 };

i16 read_command_line(const char **list, char *area, text_stream *s)
{
    i16 room = arg_area_size;
    char *place = area;
    i16 entries = 0;
    i16 result = 0;
    // A token that cannot be entered ends the command line, and the rest
    // of its line is read and dropped, so that no fragment of it can turn
    // into a command line of its own, whatever byte follows the cut.
    bool cut = true;

    if (read_token(place, (i16)(room - 1), s) != 0) {
        for (;;) {
            // A token whose expansion does not fit is left out, and the
            // list is closed behind the tokens before it.
            if (!expand_token(place, room)) {
                result = 0;
                break;
            }
            list[entries++] = place;
            result = 1;
            i16 len = (i16)str_len(place);
            room = (i16)(room - len - 1);
            if (len == 0)
                break;
            place += len + 1;
            skip_blanks(s);
            i16 c = stream_get(s);
            if (c == '\n') {
                cut = false;
                break;
            }
            stream_unget(s, c);
            // No entry left, or not even an empty token's terminator
            // would fit, or the token is longer than the room.
            if (entries == max_tokens || room < 1 || read_token(place, (i16)(room - 1), s) == 0)
                break;
        }
    }
    if (cut)
        skip_line(s);
    list[entries] = 0;
    return result;
}
