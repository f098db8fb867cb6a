// The block scans under the reader: find_byte, stream_fill, stream_peek,
// the primitives at the byte-class edges inside a block.

#include "fixture.h"

namespace {

struct find_case {
    const char *what;
    std::string bytes;
    u8 c;
    u16 expected;
};

const find_case find_cases[] = {
    {"find x in empty", "", 'x', 0},
    {"find x in x", "x", 'x', 0},
    {"find a in abc", "abc", 'a', 0},
    {"find c in abc", "abc", 'c', 2},
    {"find z in abc", "abc", 'z', 3},
    {"find n in a_lf_b_lf", "a\nb\n", '\n', 1},
    {"find 0 in a_nul_b", std::string("a\0b", 3), 0, 1},
    {"find 0xfe in xff_xfe", "\xff\xfe", 0xfe, 1},
    {"find 0x1a in a511_ctrlz", std::string(511, 'a') + "\x1a", 0x1a, 511},
    {"find 0x1a in a512", std::string(512, 'a'), 0x1a, 512},
};

class find_table : public ::testing::TestWithParam<find_case> {};

TEST_P(find_table, gives_the_first_offset_or_the_count)
{
    const find_case &c = GetParam();
    EXPECT_EQ(find_byte((const u8 *)c.bytes.data(), (u16)c.bytes.size(), c.c), c.expected)
        << shown(c.bytes);
}

INSTANTIATE_TEST_SUITE_P(bytes, find_table, ::testing::ValuesIn(find_cases),
                         named(find_cases));

TEST(find_byte, looks_at_no_byte_beyond_the_count)
{
    const u8 bytes[] = {'a', 'b', 'x', 'x'};
    EXPECT_EQ(find_byte(bytes, 2, 'x'), 2);
    EXPECT_EQ(find_byte(bytes + 1, 0, 'b'), 0);
}

// Everything stream_fill hands over, block after block, at a read size.
std::string filled(const std::string &text, int chunk)
{
    fake().read_chunk = chunk;
    text_stream *s = open_text(text);
    std::string r;
    for (int guard = 0; guard < 10000 && stream_fill(s); ++guard) {
        r.append((const char *)s->block + s->pos, s->len - s->pos);
        s->pos = s->len;
    }
    EXPECT_EQ(stream_fill(s), 0);
    return r;
}

struct fill_case {
    const char *what;
    std::string text, blocks;
};

const fill_case fill_cases[] = {
    {"empty", "", ""},
    {"AB_cr_lf_CD", "AB\r\nCD", "AB\r\nCD"},
    {"AB_ctrlz_CD", "AB\x1a" "CD", "AB"},
    {"ctrlz_AB", "\x1a" "AB", ""},
    {"AB_ctrlz", "AB\x1a", "AB"},
    {"A_ctrlz_ctrlz_B", "A\x1a\x1a" "B", "A"},
    {"x700_ctrlz_tail", std::string(700, 'x') + "\x1a" "tail", std::string(700, 'x')},
    {"y1024", std::string(1024, 'y'), std::string(1024, 'y')},
};

class fill_table : public platform_table<fill_case> {};

TEST_P(fill_table, hands_over_the_bytes_up_to_the_first_ctrl_z)
{
    const fill_case &c = GetParam();
    for (int chunk : {1, 2, 3, 7, 511, 512, 4096})
        EXPECT_EQ(shown(filled(c.text, chunk)), shown(c.blocks))
            << shown(c.text) << " in reads of " << chunk;
}

INSTANTIATE_TEST_SUITE_P(texts, fill_table, ::testing::ValuesIn(fill_cases),
                         named(fill_cases));

class stream : public platform_test {};

TEST_F(stream, fill_reads_nothing_behind_a_ctrl_z_or_an_error)
{
    fake().read_chunk = 2;
    text_stream *s = open_text("A\x1a" "BCDEF");
    ASSERT_TRUE(stream_fill(s));
    EXPECT_EQ(s->len - s->pos, 1);
    s->pos = s->len;
    EXPECT_EQ(stream_fill(s), 0);
    EXPECT_EQ(stream_fill(s), 0);

    fake_reset();
    fake().read_error_after = 2;
    s = open_text("ABCDEF");
    ASSERT_TRUE(stream_fill(s));
    EXPECT_EQ(s->len - s->pos, 2);
    s->pos = s->len;
    EXPECT_EQ(stream_fill(s), 0);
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

// The edges of the byte classes the block scans test by range: each byte
// stands inside a token in the middle of a block, behind 0 to 7 plain
// bytes so that it takes every place in the four bytes the token copy
// looks at together, and before a blank and more plain bytes.
enum edge_kind { edge_blank, edge_single, edge_lead };

struct edge_case {
    const char *what;
    u8 byte;
    edge_kind kind;
};

const edge_case edge_cases[] = {
    {"tab is a blank", 0x09, edge_blank},
    {"space is a blank", 0x20, edge_blank},
    {"0x21 is plain", 0x21, edge_single},
    {"0x7F is plain", 0x7F, edge_single},
    {"0x80 is a single byte", 0x80, edge_single},
    {"0x81 is a lead byte", 0x81, edge_lead},
    {"0x9F is a lead byte", 0x9F, edge_lead},
    {"0xA0 is a single byte", 0xA0, edge_single},
    {"0xA1 katakana", 0xA1, edge_single},
    {"0xDF katakana", 0xDF, edge_single},
    {"0xE0 is a lead byte", 0xE0, edge_lead},
    {"0xFC is a lead byte", 0xFC, edge_lead},
    {"0xFD is a single byte", 0xFD, edge_single},
    {"0xFF is a single byte", 0xFF, edge_single},
    {"0x1F control byte", 0x1F, edge_single},
    {"0x0E control byte", 0x0E, edge_single},
};

class edge_table : public platform_table<edge_case> {};

TEST_P(edge_table, in_the_middle_of_a_block)
{
    const edge_case &c = GetParam();
    const std::string after = "QRSTUVWX";
    for (int before = 0; before < 8; ++before) {
        std::string head = std::string("ABCDEFGH", (size_t)before);
        std::string edge = head + (char)c.byte;
        std::string text = std::string(200, 'P') + " " + edge + " " + after + "\n";
        std::string seen = "[" + std::string(200, 'P') + "] ";
        if (c.kind == edge_blank && head.empty())
            seen += "b3 [" + after + "] ";
        else if (c.kind == edge_blank)
            seen += "b1 [" + head + "] b2 [" + after + "] ";
        else if (c.kind == edge_single)
            seen += "b1 [" + shown(edge) + "] b1 [" + after + "] ";
        else
            seen += "b1 [" + shown(edge + " " + after) + "] ";
        seen += "/ $";
        fake_reset();
        text_stream *s = open_text(text);
        EXPECT_EQ(walk(s, 255), seen) << c.what << " behind " << before << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(bytes, edge_table, ::testing::ValuesIn(edge_cases),
                         named(edge_cases));

TEST_F(stream, long_lines_pass_over_many_blocks)
{
    std::string text = std::string(2000, 'x') + "\n" + std::string(1500, ' ') + "y\nZ";
    for (int chunk : {1, 100, 512}) {
        fake_reset();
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
