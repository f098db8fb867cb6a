// Blanks, lines and tokens of the configuration text.

#include "config.h"
#include "platform.h"
#include "texts.h"

i16 skip_blanks(text_stream *s)
{
    i16 count = 0;
    for (;;) {
        i16 c = stream_get(s);
        if (c == stream_end)
            return count;
        if (c == '\n' || !is_blank((u8)c)) {
            stream_unget(s, c);
            return count;
        }
        ++count;
    }
}

void skip_line(text_stream *s)
{
    i16 c;
    do
        c = stream_get(s);
    while (c != stream_end && c != '\n');
}

char *read_token(char *buffer, i16 limit, text_stream *s)
{
    i16 count = 0;
    i16 c = stream_get(s);
    if (c == stream_end)
        return 0;
    for (;;) {
        if (c == '\n' || is_blank((u8)c)) {
            buffer[count] = 0;
            stream_unget(s, c);
            return buffer + count;
        }
        if (is_lead_byte((u8)c)) {
            i16 second = stream_get(s);
            if (second == stream_end) {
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
        c = stream_get(s);
        if (c == stream_end) {
            buffer[count] = 0;
            return buffer + count;
        }
    }
}
