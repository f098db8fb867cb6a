// Blanks, lines and tokens of the configuration text. The primitives scan
// the stream's block directly where they can, and leave the byte they stop
// at unread, which is the same to the next reader as pushing it back.

#include "config.h"
#include "platform.h"
#include "texts.h"

static bool ends_blanks(u8 c)
{
    return c == '\n' || !is_blank(c);
}

// The count stops at its largest value instead of wrapping to 0, so any
// number of blanks is an indentation.
enum { blanks_max = 0x7FFF };

i16 skip_blanks(text_stream *s)
{
    i16 count = 0;
    for (;;) {
        i16 c = stream_peek(s);
        if (c == stream_end || ends_blanks((u8)c))
            return count;
        if (s->pushed != stream_end)
            s->pushed = stream_end;
        else
            ++s->pos;
        if (count != blanks_max)
            ++count;
    }
}

void skip_line(text_stream *s)
{
    i16 c = s->pushed;
    s->pushed = stream_end;
    while (c != '\n') {
        if (s->pos == s->len && !stream_fill(s)) {
            s->at_eof = 1;
            return;
        }
        u16 left = (u16)(s->len - s->pos);
        u16 k = find_byte(s->block + s->pos, left, '\n');
        s->pos = (u16)(s->pos + k);
        if (k != left) {
            ++s->pos;
            break;
        }
    }
    s->at_eof = 0;
}

// Bytes 0x21 to 0x80 only ever go on a token: no blank, line feed,
// carriage return or lead byte is among them.
static bool is_plain(u32 c)
{
    return c - 0x21 < 0x60;
}

static bool is_kana(u8 c)
{
    return (u8)(c - 0xA0) < 0x40;
}

// Copies from p[0..n) into out what stands whole there and can only go on
// a token: plain bytes, half-width katakana, and pairs whose second byte
// is no carriage return, the full-width space apart; the count copied. A
// function of its own, so that its loop keeps to registers.
__attribute__((noinline)) static u16 copy_whole(char *out, const u8 *p, u16 n)
{
    const u8 *q = p;
    const u8 *stop = p + n;
    // Four bytes at a time while all four are 0x21 to 0x7F: adding 0x5F
    // sets the top bit of exactly those bytes below 0x80 that are 0x21 or
    // more (a carry only comes from a byte that fails anyway).
    while (stop - q >= 4) {
        u32 x;
        __builtin_memcpy(&x, q, 4);
        if (((x + 0x5F5F5F5Fu) & ~x & 0x80808080u) != 0x80808080u)
            break;
        __builtin_memcpy(out, &x, 4);
        out += 4;
        q += 4;
    }
    while (q != stop) {
        u8 c = *q;
        if (is_plain(c) || is_kana(c)) {
            *out++ = (char)c;
            ++q;
            continue;
        }
        // Blanks end the token; control bytes are rare enough for stream_get.
        if (c <= 0x20 || !is_lead_byte(c) || q + 1 == stop)
            break;
        u8 second = q[1];
        if (second == '\r' || (c == full_width_space_1 && second == full_width_space_2))
            break;
        out[0] = (char)c;
        out[1] = (char)second;
        out += 2;
        q += 2;
    }
    return (u16)(q - p);
}

// Stores what copy_whole takes from the block, as far as the limit lets it.
static i16 take_block(char *buffer, i16 count, i16 limit, text_stream *s)
{
    if (s->pushed != stream_end || count >= limit)
        return count;
    u16 left = (u16)(s->len - s->pos);
    u16 room = (u16)(limit - count);
    u16 n = copy_whole(buffer + count, s->block + s->pos, left < room ? left : room);
    s->pos = (u16)(s->pos + n);
    return (i16)(count + n);
}

u8 bad_character_hold;

char *read_token(char *buffer, i16 limit, text_stream *s)
{
    i16 count = 0;
    for (;;) {
        count = take_block(buffer, count, limit, s);
        // The byte that ends a token is left to be read next; most often
        // it is a blank standing next in the block.
        i16 c = s->pushed == stream_end && s->pos != s->len ? s->block[s->pos] : '\r';
        if (c == '\r')
            c = stream_peek(s);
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
