// The reader primitives and the text-mode stream under them.

#include "fixture.h"

namespace {

class reader : public platform_test {};

struct lex_case {
    std::string text;
    i16 limit;
    std::string seen;  // as walk writes it down
};

const lex_case lex_cases[] = {
    {"AB CD\nEF", 255, "[AB] b1 [CD] / [EF] $"},
    {"AB CD\r\nEF\r\n", 255, "[AB] b1 [CD] / [EF] / $"},
    {"A\rB C\r", 255, "[AB] b1 [C] $"},
    {"\r\r\n\r", 255, "[] / $"},
    {"AB\x1a" "CD\nEF", 255, "[AB] $"},
    {"\x1a" "AB", 255, "$"},
    {"AB\n\x1a", 255, "[AB] / $"},
    {"\tX\x0b\x0cY \n", 255, "b1 [X] b2 [Y] b1 [] / $"},
    {"\n\n", 255, "[] / [] / $"},
    // The full-width space ends a token and leaves one plain blank.
    {"AB\x81\x40" "CD", 255, "[AB] b1 [CD] $"},
    {"AB\x81\x40\x81\x40" "CD", 255, "[AB] b1 [] b1 [CD] $"},
    // The second byte of a pair is never a blank, a line feed or an end.
    {"\x82\n" "X Y", 255, "[\\x82\\x0aX] b1 [Y] $"},
    {"\x82 X Y", 255, "[\\x82 X] b1 [Y] $"},
    {"\x95\\ \x95\\", 255, "[\\x95\\] b1 [\\x95\\] $"},
    {"A\x81\x41" "B", 255, "[A\\x81AB] $"},
    // A carriage return between a lead byte and its partner is removed.
    {"\x82\r\xa0Z", 255, "[\\x82\\xa0Z] $"},
// Tokens and lines where the fast scans of the block stop: plain bytes by
// fours, katakana, pairs, a pair's partner behind a carriage return, the
// full-width space, the limit, a Ctrl-Z.
    {"ABCDEFGHIJ KL\n", 255, "[ABCDEFGHIJ] b1 [KL] / $"},
    {"\xb6\xde\xbf\xde\xb3* x\n", 255, "[\\xb6\\xde\\xbf\\xde\\xb3*] b1 [x] / $"},
    {"\x89\xe6\x91\x9c*.MAG\tv\n", 255, "[\\x89\\xe6\\x91\\x9c*.MAG] b1 [v] / $"},
    {"AB\x82\r\xa0" "CD\r\n", 255, "[AB\\x82\\xa0CD] / $"},
    {"ABCD\x81\x40" "EF\n", 255, "[ABCD] b1 [EF] / $"},
    {"ABCDEFGH\n", 8, "[ABCDEFGH] / $"},
    {"ABCDEFGHI\nX\n", 8, "! L [X] / $"},
    {"ABCDEFG\x82\xa0\nX\n", 8, "! L [X] / $"},
    {"ABCDEF\x82\xa0 X\n", 8, "[ABCDEF\\x82\\xa0] b1 [X] / $"},
    {"ABCDEFGH\xb6 X\n", 8, "! L $"},
    {"ABCDEFGHIJKL\x1aMN\n", 255, "[ABCDEFGHIJKL] $"},
    {std::string("AB\0CD EF\n", 9), 255, "[AB\\x00CD] b1 [EF] / $"},
    {"A\x80\x7f\x21~ B\n", 255, "[A\\x80\\x7f!~] b1 [B] / $"},
    {"  \t\nX", 255, "b3 [] / [X] $"},
};

class lex_table : public platform_table<lex_case> {};

TEST_P(lex_table, reads_alike_at_every_read_size)
{
    const lex_case &c = GetParam();
    for (int chunk : {1, 2, 3, 4, 5, 6, 7, 512, 4096}) {
        fake_reset();
        fake().read_chunk = chunk;
        text_stream *s = open_text(c.text);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(walk(s, c.limit), c.seen) << shown(c.text) << " in reads of " << chunk;
        EXPECT_TRUE(stream_eof(s));
        EXPECT_EQ(fake().err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(texts, lex_table, ::testing::ValuesIn(lex_cases),
                         named(lex_cases, [](const lex_case &c) {
                             return spelled(c.text) + "_limit_" + std::to_string(c.limit);
                         }));

TEST_F(reader, crlf_and_lf_files_read_alike_across_block_edges)
{
    // Line ends that straddle the 512-byte blocks of the stream.
    std::string lf, crlf;
    for (int i = 0; i < 200; ++i) {
        std::string line = "T" + std::to_string(i) + " x";
        lf += line + "\n";
        crlf += line + "\r\n";
    }
    std::string a = walk(open_text(lf));
    std::string b = walk(open_text(crlf));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.substr(0, 20), "[T0] b1 [x] / [T1] b");
}

// One read_token call on a poisoned buffer: where the terminator went (or
// -1 for a null result) and what the stream delivers next.
struct token_case {
    std::string text;
    i16 limit;
    int end;          // offset of the terminator, -1 for failure
    std::string next; // what the stream still holds
};

const token_case token_cases[] = {
    {"ABCD ", 4, 4, " "},
    {"ABCD\nX", 4, 4, "\nX"},
    {"ABCD", 4, 4, ""},
    {"ABCD\x81\x40X", 4, 4, " X"},
    {"ABCDE", 4, -1, ""},
    {"ABCDEF G", 4, -1, "F G"},
    {"ABC\x82\xa0Z", 4, -1, "Z"},
    {"AB\x82\xa0 ", 4, 4, " "},
    {"\x82\xa0\x82\xa0\x82\xa0", 4, -1, ""},
    {"\x82\xa0\x82\xa0\x82\xa0X", 4, -1, "X"},
    // The end of a token is seen before the limit is.
    {"ABC\x81\x40", 3, 3, " "},
    {"", 4, -1, ""},
    {" X", 4, 0, " X"},
    {"\nX", 4, 0, "\nX"},
    {"\x81\x40X", 4, 0, " X"},
    {"\x81\x40X", 0, 0, " X"},
    {" ", 0, 0, " "},
    {"\n", 0, 0, "\n"},
    {"A", 0, -1, ""},
    {"\x82\xa0", 0, -1, ""},
    {"A ", 1, 1, " "},
    {"\x82\xa0 ", 1, -1, " "},
    {"\x82\xa0 ", 2, 2, " "},
    {"AB", -1, -1, "B"},
};

class token_table : public platform_table<token_case> {};

TEST_P(token_table, stores_at_most_the_limit)
{
    const token_case &c = GetParam();
    text_stream *s = open_text(c.text);
    char buffer[16];
    memset(buffer, poison, sizeof buffer);
    char *end = read_token(buffer, c.limit, s);
    if (c.end < 0) {
        EXPECT_EQ(end, nullptr) << shown(c.text);
    } else {
        ASSERT_EQ(end, buffer + c.end) << shown(c.text);
        EXPECT_EQ(*end, 0);
    }
    // Nothing at or beyond the limit's terminator place, and no terminator
    // at all after a failure.
    int limit = c.limit < 0 ? 0 : c.limit;
    for (int i = limit + 1; i < (int)sizeof buffer; ++i)
        EXPECT_EQ((u8)buffer[i], poison) << shown(c.text) << " at " << i;
    if (c.end < 0) {
        for (int i = 0; i <= limit; ++i)
            EXPECT_NE(buffer[i], 0) << shown(c.text) << " at " << i;
    }
    EXPECT_EQ(shown(rest_of(s)), shown(c.next)) << shown(c.text);
    EXPECT_EQ(fake().err, "");
}

INSTANTIATE_TEST_SUITE_P(limits, token_table, ::testing::ValuesIn(token_cases),
                         named(token_cases, [](const token_case &c) {
                             return spelled(c.text) + "_limit_" + std::to_string(c.limit);
                         }));

TEST_F(reader, read_token_at_the_end_leaves_the_buffer_alone)
{
    text_stream *s = open_text("");
    char buffer[4];
    memset(buffer, poison, sizeof buffer);
    EXPECT_EQ(read_token(buffer, 3, s), nullptr);
    for (char b : buffer)
        EXPECT_EQ((u8)b, poison);
    EXPECT_TRUE(stream_eof(s));
    EXPECT_EQ(fake().err, "");
}

TEST_F(reader, lead_byte_as_the_last_byte_is_a_bad_character)
{
    text_stream *s = open_text("AB\x82");
    char buffer[8];
    memset(buffer, poison, sizeof buffer);
    EXPECT_EQ(read_token(buffer, 7, s), nullptr);
    EXPECT_EQ(shown(fake().err), shown(msg::bad_character));
    EXPECT_EQ(std::string(buffer, 2), "AB");
    EXPECT_EQ((u8)buffer[2], poison);
    EXPECT_EQ(stream_get(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
}

TEST_F(reader, lead_byte_before_ctrl_z_is_a_bad_character)
{
    text_stream *s = open_text("A\x82\x1a" "B");
    char buffer[8];
    EXPECT_EQ(read_token(buffer, 7, s), nullptr);
    EXPECT_EQ(shown(fake().err), shown(msg::bad_character));
    EXPECT_EQ(rest_of(s), "");
}

struct blanks_case {
    std::string text;
    i16 count;
    std::string next;
    bool eof;
};

const blanks_case blanks_cases[] = {
    {"\tX", 1, "X", false},
    {"  \t \nX", 4, "\nX", false},
    {"   ", 3, "", true},
    {"\nX", 0, "\nX", false},
    {"", 0, "", true},
    {"X ", 0, "X ", false},
    {"\x0b\x0c X", 3, "X", false},
    {" \r \rX", 2, "X", false},
    {"  \x82\xa0", 2, "\x82\xa0", false},
    // A full-width space is not a blank here: it stays whole and unread.
    {"\x81\x40X", 0, "\x81\x40X", false},
    {" \x81\x40X", 1, "\x81\x40X", false},
    // The count stops at its largest value: it never wraps to 0.
    {std::string(32767, ' ') + "X", 32767, "X", false},
    {std::string(32768, ' ') + "X", 32767, "X", false},
    {std::string(65536, ' ') + "X", 32767, "X", false},
    {std::string(65537, '\t'), 32767, "", true},
};

class blanks_table : public platform_table<blanks_case> {};

TEST_P(blanks_table, counts_blanks_and_stops_before_the_rest)
{
    const blanks_case &c = GetParam();
    text_stream *s = open_text(c.text);
    EXPECT_EQ(skip_blanks(s), c.count) << shown(c.text);
    EXPECT_EQ(stream_eof(s) != 0, c.eof) << shown(c.text);
    EXPECT_EQ(shown(rest_of(s)), shown(c.next)) << shown(c.text);
}

INSTANTIATE_TEST_SUITE_P(lines, blanks_table, ::testing::ValuesIn(blanks_cases),
                         named(blanks_cases, [](const blanks_case &c) { return spelled(c.text); }));

struct line_case {
    std::string text, next;
    bool eof;
};

const line_case line_cases[] = {
    {"abc\nX", "X", false},
    {"abc", "", true},
    {"", "", true},
    {"\n\nX", "\nX", false},
    {"a\x82\nX", "X", false},  // the line feed ends the line even after a lead byte
    {"ab\r\ncd", "cd", false},
    {"ab\x1a\ncd", "", true},
};

class line_table : public platform_table<line_case> {};

TEST_P(line_table, passes_over_the_line)
{
    const line_case &c = GetParam();
    text_stream *s = open_text(c.text);
    skip_line(s);
    EXPECT_EQ(stream_eof(s) != 0, c.eof) << shown(c.text);
    EXPECT_EQ(shown(rest_of(s)), shown(c.next)) << shown(c.text);
}

INSTANTIATE_TEST_SUITE_P(lines, line_table, ::testing::ValuesIn(line_cases),
                         named(line_cases, [](const line_case &c) { return spelled(c.text); }));

TEST_F(reader, push_back_is_read_next_and_clears_the_end)
{
    text_stream *s = open_text("A");
    EXPECT_EQ(stream_get(s), 'A');
    EXPECT_EQ(stream_get(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
    stream_unget(s, stream_end);
    EXPECT_TRUE(stream_eof(s));
    stream_unget(s, ' ');
    EXPECT_FALSE(stream_eof(s));
    EXPECT_EQ(stream_get(s), ' ');
    EXPECT_EQ(stream_get(s), stream_end);
    EXPECT_EQ(stream_get(s), stream_end);
}

TEST_F(reader, a_read_error_is_the_end_of_the_input)
{
    fake().read_error_after = 3;
    text_stream *s = open_text("ABCDEF GH\n");
    EXPECT_EQ(walk(s), "[ABC] $");
    EXPECT_TRUE(stream_eof(s));
    EXPECT_EQ(stream_get(s), stream_end);
}

TEST_F(reader, a_read_error_at_once_gives_an_empty_input)
{
    fake().read_error_after = 0;
    text_stream *s = open_text("ABC\n");
    EXPECT_EQ(skip_blanks(s), 0);
    EXPECT_TRUE(stream_eof(s));
    EXPECT_EQ(walk(s), "$");
}

TEST_F(reader, a_read_error_after_a_block_ends_the_input_there)
{
    fake().read_chunk = 1;
    fake().read_error_after = 5;
    text_stream *s = open_text("AB\r\nCDEF\n");
    EXPECT_EQ(walk(s), "[AB] / [C] $");
}

TEST_F(reader, a_missing_file_does_not_open)
{
    text_stream s;
    EXPECT_EQ(stream_open(&s, "NONE.CFG"), 0);
}

}  // namespace
