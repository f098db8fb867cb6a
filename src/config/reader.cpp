// Blanks, lines and tokens of the configuration text, over the stream's
// primitives. Each leaves the byte it stops at unread, which is the same
// to the next reader as pushing it back.

#include "config.h"
#include "platform.h"
#include "texts.h"

static bool ends_blanks(i16 c)
{
    return c == stream_end || c == '\n' || !is_blank((u8)c);
}

// The count stops at its largest value instead of wrapping to 0, so any
// number of blanks is an indentation.
enum { blanks_max = 0x7FFF };

i16 skip_blanks(text_stream *s)
{
    i16 count = 0;
    while (!ends_blanks(stream_peek(s))) {
        stream_get(s);
        if (count != blanks_max)
            ++count;
    }
    return count;
}

void skip_line(text_stream *s)
{
    stream_skip_line(s);
}

u8 bad_character_hold;

char *read_token(char *buffer, i16 limit, text_stream *s)
{
    i16 count = 0;
    for (;;) {
        // Most of a token stands whole in the block; the byte that ends it
        // is left to be read next, and most often it is a blank.
        i16 c = stream_take(s, buffer, &count, limit);
        if (c == stream_end && count == 0)
            return 0;
        if (c == stream_end || c == '\n' || is_blank((u8)c)) {
            buffer[count] = 0;
            return buffer + count;
        }
        stream_get(s);
        if (is_lead_byte((u8)c)) {
            i16 second = stream_get(s);
            if (second == stream_end) {
                if (bad_character_hold != 0)
                    bad_character_hold = bad_character_held;
                else
                    out_text(handle_stderr, text_bad_character);
                return 0;
            }
            if (c == full_width_space_1 && second == full_width_space_2) {
                buffer[count] = 0;
                stream_unget(s, ' ');
                return buffer + count;
            }
            if (count + 1 >= limit)
                return 0;
            buffer[count++] = (char)c;
            buffer[count++] = (char)second;
        } else {
            if (count >= limit)
                return 0;
            buffer[count++] = (char)c;
        }
    }
}
