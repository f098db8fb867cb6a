// The reader primitives against a plain byte-at-a-time model of the same
// rules, over random configuration text: the block scans must give what
// reading one byte after another gives.

#include <random>

#include "fixture.h"

namespace {

// The configuration text as the reader's rules read it: carriage returns
// removed, nothing from the first Ctrl-Z on, one byte of push-back.
struct model_stream {
    std::string bytes;
    size_t pos = 0;
    int pushed = stream_end;
    bool eof = false;

    explicit model_stream(const std::string &text)
    {
        for (char c : text) {
            if (c == 0x1A)
                break;
            if (c != '\r')
                bytes += c;
        }
    }
    int get()
    {
        int c = pushed;
        pushed = stream_end;
        if (c == stream_end && pos < bytes.size())
            c = (u8)bytes[pos++];
        eof = c == stream_end;
        return c;
    }
    void unget(int c)
    {
        if (c == stream_end)
            return;
        pushed = c;
        eof = false;
    }
};

int model_skip_blanks(model_stream &s)
{
    int count = 0;
    for (;;) {
        int c = s.get();
        if (c == stream_end)
            return count;
        if (c == '\n' || !is_blank((u8)c)) {
            s.unget(c);
            return count;
        }
        ++count;
    }
}

void model_skip_line(model_stream &s)
{
    for (int c = s.get(); c != '\n' && c != stream_end; c = s.get()) {
    }
}

// The token, or null with *bad set when a lead byte ended the input.
const char *model_read_token(model_stream &s, std::string &token, int limit, bool *bad)
{
    token.clear();
    *bad = false;
    int c = s.get();
    if (c == stream_end)
        return nullptr;
    for (;;) {
        if (c == '\n') {
            s.unget(c);
            return token.c_str();
        }
        if (is_lead_byte((u8)c)) {
            int second = s.get();
            if (second == stream_end) {
                *bad = true;
                return nullptr;
            }
            if (c == full_width_space_1 && second == full_width_space_2) {
                s.unget(' ');
                return token.c_str();
            }
            if ((int)token.size() + 1 >= limit)
                return nullptr;
            token += (char)c;
            token += (char)second;
        } else if (is_blank((u8)c)) {
            s.unget(c);
            return token.c_str();
        } else {
            if ((int)token.size() >= limit)
                return nullptr;
            token += (char)c;
        }
        c = s.get();
        if (c == stream_end)
            return token.c_str();
    }
}

// Bytes drawn mostly from where the classes meet, with plain runs between.
const u8 alphabet[] = {' ',  '\t', '\n', '\r', 0x0b, 0x0c, 0x1a, 0x00, 0x1f, 0x21, 0x40, 'A',
                       'z',  0x7e, 0x7f, 0x80, 0x81, 0x9f, 0xa0, 0xa1, 0xdf, 0xe0, 0xfc, 0xfd,
                       0xff};

std::string random_text(std::mt19937 &rng)
{
    std::string t;
    size_t length = rng() % 1600;
    while (t.size() < length) {
        unsigned pick = rng() % 16;
        if (pick < 6) {
            t += std::string(1 + rng() % 12, (char)('B' + rng() % 20));
        } else if (pick < 8) {
            t += "\x81\x40";
        } else {
            u8 c = alphabet[rng() % sizeof alphabet];
            // Ctrl-Z ends everything; keep it rare so most texts run long.
            if (c == 0x1a && rng() % 8 != 0)
                c = ' ';
            t += (char)c;
        }
    }
    return t;
}

TEST(reader_model, block_scans_read_as_one_byte_at_a_time)
{
    std::mt19937 rng(20261220);
    const int chunks[] = {1, 2, 3, 5, 64, 511, 512};
    for (int round = 0; round < 600; ++round) {
        fake_reset();
        fake().read_chunk = chunks[rng() % (sizeof chunks / sizeof chunks[0])];
        std::string text = random_text(rng);
        text_stream *s = open_text(text);
        ASSERT_NE(s, nullptr);
        model_stream m(text);
        std::string where = "round " + std::to_string(round) + " of " + shown(text);
        for (int step = 0; step < 4000; ++step) {
            unsigned op = rng() % 10;
            std::string what = where + ", step " + std::to_string(step);
            if (op >= 8) {
                // The first token of the line in one step, where it can be
                // taken so: the same token, then the rest of the line.
                u16 limit = rng() % 4 == 0 ? (u16)(rng() % 12) : 255;
                char buffer[300];
                memset(buffer, poison, sizeof buffer);
                u16 rest = 0;
                i16 got = stream_line_token(s, buffer, limit, &rest);
                if (got >= 0) {
                    std::string token;
                    bool bad;
                    const char *expected = model_read_token(m, token, limit, &bad);
                    ASSERT_NE(expected, nullptr) << what;
                    ASSERT_EQ(shown(std::string(buffer, (size_t)got)), shown(token)) << what;
                    ASSERT_EQ(buffer[got], 0) << what;
                    if (rest == 0) {
                        // The line goes on beyond the block.
                        skip_line(s);
                        model_skip_line(m);
                    } else {
                        u16 line_rest = 0;
                        for (int c = 0; c != '\n'; ++line_rest) {
                            c = m.get();
                            ASSERT_NE(c, stream_end) << what;
                        }
                        // Carriage returns are in the block, not in the model.
                        ASSERT_LE(line_rest, rest) << what;
                        stream_drop(s, rest);
                    }
                }
            } else if (op < 2) {
                ASSERT_EQ(skip_blanks(s), model_skip_blanks(m)) << what;
            } else if (op < 3) {
                skip_line(s);
                model_skip_line(m);
            } else if (op < 4) {
                ASSERT_EQ(stream_get(s), m.get()) << what;
            } else {
                int limit = rng() % 4 == 0 ? (int)(rng() % 12) - 1 : 255;
                char buffer[300];
                memset(buffer, poison, sizeof buffer);
                std::string token;
                bool bad;
                fake().err.clear();
                char *end = read_token(buffer, (i16)limit, s);
                const char *expected = model_read_token(m, token, limit, &bad);
                ASSERT_EQ(end == nullptr, expected == nullptr) << what;
                if (end != nullptr) {
                    ASSERT_EQ(shown(std::string(buffer, end)), shown(token)) << what;
                }
                ASSERT_EQ(shown(fake().err), bad ? shown(msg::bad_character) : "") << what;
            }
            ASSERT_EQ(stream_eof(s) != 0, m.eof) << what;
            if (m.eof && m.pos == m.bytes.size() && m.pushed == stream_end && rng() % 4 == 0)
                break;
        }
        // Whatever is left reads alike too.
        std::string rest;
        for (int c = m.get(); c != stream_end; c = m.get())
            rest += (char)c;
        EXPECT_EQ(shown(rest_of(s)), shown(rest)) << where;
    }
}

}  // namespace
