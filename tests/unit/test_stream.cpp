// The block scans under the reader: find_byte, the stream's delivery,
// stream_take and stream_skip_line, and the primitives over blocks of
// every size.

#include "fixture.h"

namespace {

struct find_case {
    std::string bytes;
    u8 c;
    u16 expected;
};

const find_case find_cases[] = {
    {"", 'x', 0},
    {"x", 'x', 0},
    {"abc", 'a', 0},
    {"abc", 'c', 2},
    {"abc", 'z', 3},
    {"a\nb\n", '\n', 1},
    {std::string("a\0b", 3), 0, 1},
    {"\xff\xfe", 0xfe, 1},
    {std::string(511, 'a') + "\x1a", 0x1a, 511},
    {std::string(512, 'a'), 0x1a, 512},
};

class find_table : public ::testing::TestWithParam<find_case> {};

TEST_P(find_table, gives_the_first_offset_or_the_count)
{
    const find_case &c = GetParam();
    EXPECT_EQ(find_byte((const u8 *)c.bytes.data(), (u16)c.bytes.size(), c.c), c.expected)
        << shown(c.bytes);
}

INSTANTIATE_TEST_SUITE_P(bytes, find_table, ::testing::ValuesIn(find_cases));

TEST(find_byte, looks_at_no_byte_beyond_the_count)
{
    const u8 bytes[] = {'a', 'b', 'x', 'x'};
    EXPECT_EQ(find_byte(bytes, 2, 'x'), 2);
    EXPECT_EQ(find_byte(bytes + 1, 0, 'b'), 0);
}

// Everything the stream delivers at a read size, read as the token reader
// does: the run stream_take copies from the block, then one byte by
// stream_get where it stops.
std::string delivered(const std::string &text, int chunk)
{
    fake().read_chunk = chunk;
    text_stream *s = open_text(text);
    std::string r;
    char run[stream_block_size];
    for (int guard = 0; guard < 10000; ++guard) {
        i16 n = 0;
        i16 next = stream_take(s, run, &n, sizeof run);
        r.append(run, (size_t)n);
        i16 c = stream_get(s);
        EXPECT_EQ(c, next);
        if (c == stream_end)
            break;
        r += (char)c;
    }
    EXPECT_EQ(stream_get(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
    return r;
}

struct delivery_case {
    std::string text, bytes;
};

const delivery_case delivery_cases[] = {
    {"", ""},
    {"AB\r\nCD", "AB\nCD"},
    {"AB\x1a" "CD", "AB"},
    {"\x1a" "AB", ""},
    {"AB\x1a", "AB"},
    {"A\x1a\x1a" "B", "A"},
    {"AB\x82\r\xa0" "CD\r", "AB\x82\xa0" "CD"},
    {"\r\r\r", ""},
    {std::string(700, 'x') + "\x1a" "tail", std::string(700, 'x')},
    {std::string(1024, 'y'), std::string(1024, 'y')},
};

class delivery_table : public platform_table<delivery_case> {};

TEST_P(delivery_table, gives_the_bytes_up_to_the_first_ctrl_z_without_carriage_returns)
{
    const delivery_case &c = GetParam();
    for (int chunk : {1, 2, 3, 7, 511, 512, 4096})
        EXPECT_EQ(shown(delivered(c.text, chunk)), shown(c.bytes))
            << shown(c.text) << " in reads of " << chunk;
}

INSTANTIATE_TEST_SUITE_P(texts, delivery_table, ::testing::ValuesIn(delivery_cases));

class stream : public platform_test {};

TEST_F(stream, reads_nothing_behind_a_ctrl_z_or_an_error)
{
    fake().read_chunk = 2;
    text_stream *s = open_text("A\x1a" "BCDEF");
    EXPECT_EQ(rest_of(s), "A");
    EXPECT_EQ(stream_get(s), stream_end);

    reset_all();
    fake().read_chunk = 2;
    fake().read_error_after = 2;
    s = open_text("ABCDEF");
    EXPECT_EQ(rest_of(s), "AB");
    EXPECT_EQ(stream_get(s), stream_end);
}

// stream_take at the start of a block: what it copies within the limit
// and the byte that stopped it, which stays to be read.
struct take_case {
    std::string text;
    i16 limit;
    std::string taken;
    i16 next;
};

const take_case take_cases[] = {
    {"ABCDEFGH IJ", 64, "ABCDEFGH", ' '},
    {"ABCDEFGH IJ", 5, "ABCDE", 'F'},
    {"ABC\x82\xa0" "D", 4, "ABC", 0x82},
    {"ABC\x82\xa0" "D", 5, "ABC\x82\xa0", 'D'},
    {"ABC", 0, "", 'A'},
    {"ABC", -1, "", 'A'},
    {"\x21\x7e\x7f\x80\xa0\xdf\x20", 64, "\x21\x7e\x7f\x80\xa0\xdf", ' '},
    {"AB\x1f", 64, "AB", 0x1f},
    {"AB\xfd", 64, "AB", 0xfd},
    {"AB\xa0\x81 \x9f\n\xe0\x0d\xfc\x40\t", 64, "AB\xa0\x81 \x9f\n", 0xe0},
    {"AB\x81\x40" "CD", 64, "AB", 0x81},
    {"AB\x81\x41" "CD", 64, "AB\x81\x41" "CD", stream_end},
    {"ABCDE\rF", 64, "ABCDE", 'F'},
    {"AB\x82", 64, "AB", 0x82},
    {"\n", 64, "", '\n'},
};

class take_table : public platform_table<take_case> {};

TEST_P(take_table, copies_the_whole_run_within_the_limit)
{
    const take_case &c = GetParam();
    text_stream *s = open_text(c.text);
    ASSERT_EQ(stream_peek(s), (u8)c.text[0]);   // the first block is in
    char out[80];
    memset(out, poison, sizeof out);
    i16 n = 0;
    EXPECT_EQ(stream_take(s, out, &n, c.limit), c.next) << shown(c.text);
    ASSERT_LE(n, c.limit < 0 ? 0 : c.limit);
    ASSERT_GE(n, 0);
    EXPECT_EQ(shown(std::string(out, (size_t)n)), shown(c.taken)) << shown(c.text);
    EXPECT_EQ(out[n], (char)poison) << "wrote past the run";
    EXPECT_EQ(stream_peek(s), c.next) << shown(c.text);
    EXPECT_EQ(stream_eof(s), c.next == stream_end);
}

INSTANTIATE_TEST_SUITE_P(texts, take_table, ::testing::ValuesIn(take_cases));

TEST_F(stream, take_appends_behind_the_count_and_not_behind_a_pushed_back_byte)
{
    text_stream *s = open_text("ABC DEF");
    char out[16];
    memset(out, poison, sizeof out);
    i16 n = 0;
    EXPECT_EQ(stream_take(s, out, &n, sizeof out), 'A');   // no block was in
    EXPECT_EQ(n, 0);
    EXPECT_EQ(stream_get(s), 'A');
    stream_unget(s, 'x');
    EXPECT_EQ(stream_take(s, out, &n, sizeof out), 'x');
    EXPECT_EQ(n, 0);
    EXPECT_EQ(stream_get(s), 'x');
    n = 3;
    EXPECT_EQ(stream_take(s, out, &n, 4), 'C');
    EXPECT_EQ(n, 4);
    EXPECT_EQ(out[3], 'B');
    EXPECT_EQ(out[2], (char)poison);
    EXPECT_EQ(stream_take(s, out, &n, sizeof out), ' ');
    EXPECT_EQ(n, 5);
    EXPECT_EQ(out[4], 'C');
    EXPECT_EQ(rest_of(s), " DEF");
    EXPECT_EQ(stream_take(s, out, &n, sizeof out), stream_end);
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(stream_eof(s));
}

TEST_F(stream, skip_line_takes_a_pushed_back_byte_first)
{
    text_stream *s = open_text("AB\nCD\nEF");
    EXPECT_EQ(stream_get(s), 'A');
    stream_unget(s, '\n');
    stream_skip_line(s);
    EXPECT_EQ(stream_get(s), 'B');
    stream_unget(s, 'x');
    stream_skip_line(s);
    EXPECT_FALSE(stream_eof(s));
    EXPECT_EQ(stream_get(s), 'C');
    stream_skip_line(s);
    stream_skip_line(s);
    EXPECT_TRUE(stream_eof(s));
    EXPECT_EQ(stream_get(s), stream_end);
}

TEST_F(stream, peek_leaves_the_byte_to_be_read)
{
    text_stream *s = open_text("\r\rA\rB");
    EXPECT_EQ(stream_peek(s), 'A');
    EXPECT_EQ(stream_peek(s), 'A');
    EXPECT_FALSE(stream_eof(s));
    EXPECT_EQ(stream_get(s), 'A');
    EXPECT_EQ(stream_peek(s), 'B');
    EXPECT_EQ(stream_get(s), 'B');
    EXPECT_EQ(stream_peek(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
    EXPECT_EQ(stream_get(s), stream_end);
}

TEST_F(stream, peek_sees_the_pushed_back_byte_first)
{
    text_stream *s = open_text("AB");
    EXPECT_EQ(stream_get(s), 'A');
    stream_unget(s, ' ');
    EXPECT_EQ(stream_peek(s), ' ');
    EXPECT_EQ(stream_get(s), ' ');
    EXPECT_EQ(stream_peek(s), 'B');
    EXPECT_EQ(rest_of(s), "B");
}

TEST_F(stream, peek_at_the_end_sets_the_end_of_file_condition)
{
    text_stream *s = open_text("\r\r");
    EXPECT_EQ(stream_peek(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
    stream_unget(s, 'x');
    EXPECT_FALSE(stream_eof(s));
    EXPECT_EQ(stream_peek(s), 'x');
    EXPECT_FALSE(stream_eof(s));
}

// Reads as the callers do, noting what each primitive gave: "bN" for N
// blanks, "[token]", "!" for a failed token, "L" for a passed line, "$" at
// the end of the input.
std::string walk(text_stream *s, i16 limit)
{
    std::string r;
    char token[300];
    for (int guard = 0; guard < 2000; ++guard) {
        i16 n = skip_blanks(s);
        if (n != 0)
            r += "b" + std::to_string(n) + " ";
        memset(token, poison, sizeof token);
        char *end = read_token(token, limit, s);
        if (end == nullptr) {
            if (stream_eof(s))
                return r + "$";
            r += "! ";
            skip_line(s);
            r += "L ";
            continue;
        }
        r += "[" + shown(std::string(token, end)) + "] ";
        if (end == token) {
            skip_line(s);
            r += stream_eof(s) ? "$" : "L ";
            if (stream_eof(s))
                return r;
        }
    }
    return r + "looping";
}

struct walk_case {
    std::string text;
    i16 limit;
    std::string seen;
};

// Tokens and lines where the fast scans of the block stop: plain bytes by
// fours, katakana, pairs, a pair's partner behind a carriage return, the
// full-width space, the limit, a Ctrl-Z.
const walk_case walk_cases[] = {
    {"ABCDEFGHIJ KL\n", 255, "[ABCDEFGHIJ] b1 [KL] [] L $"},
    {"\xb6\xde\xbf\xde\xb3* x\n", 255, "[\\xb6\\xde\\xbf\\xde\\xb3*] b1 [x] [] L $"},
    {"\x89\xe6\x91\x9c*.MAG\tv\n", 255, "[\\x89\\xe6\\x91\\x9c*.MAG] b1 [v] [] L $"},
    {"AB\x82\r\xa0" "CD\r\n", 255, "[AB\\x82\\xa0CD] [] L $"},
    {"ABCD\x81\x40" "EF\n", 255, "[ABCD] b1 [EF] [] L $"},
    {"ABCDEFGH\n", 8, "[ABCDEFGH] [] L $"},
    {"ABCDEFGHI\nX\n", 8, "! L [X] [] L $"},
    {"ABCDEFG\x82\xa0\nX\n", 8, "! L [X] [] L $"},
    {"ABCDEF\x82\xa0 X\n", 8, "[ABCDEF\\x82\\xa0] b1 [X] [] L $"},
    {"ABCDEFGH\xb6 X\n", 8, "! L $"},
    {"ABCDEFGHIJKL\x1aMN\n", 255, "[ABCDEFGHIJKL] $"},
    {std::string("AB\0CD EF\n", 9), 255, "[AB\\x00CD] b1 [EF] [] L $"},
    {"A\x80\x7f\x21~ B\n", 255, "[A\\x80\\x7f!~] b1 [B] [] L $"},
    {"  \t\nX", 255, "b3 [] L [X] $"},
};

class walk_table : public platform_table<walk_case> {};

TEST_P(walk_table, reads_alike_at_every_read_size)
{
    const walk_case &c = GetParam();
    for (int chunk : {1, 2, 3, 4, 5, 6, 7, 512}) {
        reset_all();
        fake().read_chunk = chunk;
        text_stream *s = open_text(c.text);
        EXPECT_EQ(walk(s, c.limit), c.seen) << shown(c.text) << " in reads of " << chunk;
        EXPECT_EQ(fake().err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(texts, walk_table, ::testing::ValuesIn(walk_cases));

TEST_F(stream, long_lines_pass_over_many_blocks)
{
    std::string text = std::string(2000, 'x') + "\n" + std::string(1500, ' ') + "y\nZ";
    for (int chunk : {1, 100, 512}) {
        reset_all();
        fake().read_chunk = chunk;
        text_stream *s = open_text(text);
        skip_line(s);
        EXPECT_FALSE(stream_eof(s));
        EXPECT_EQ(skip_blanks(s), 1500);
        EXPECT_EQ(stream_get(s), 'y');
        skip_line(s);
        EXPECT_EQ(rest_of(s), "Z");
    }
}

}  // namespace
