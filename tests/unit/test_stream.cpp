// The block scans under the reader: find_byte, the stream's delivery,
// stream_take and stream_skip_line, the primitives over blocks of every
// size and at the byte-class edges inside a block.

#include <algorithm>

#include "fixture.h"

namespace {

struct find_case {
    std::string bytes;
    u8 c;
    // For a byte that does not occur this equals the size of bytes, so a caller tells "not found"
    // by comparing the result with the count it passed.
    u16 expected;
};

const find_case find_cases[] = {
    // The offset of the first byte sought, or the count when there is none.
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
    const u8 *p = (const u8 *)c.bytes.data();
    u16 n = (u16)c.bytes.size();
    EXPECT_EQ(find_byte(p, n, c.c), c.expected) << shown(c.bytes);
    // The count through the byte sought, 0 when there is none.
    EXPECT_EQ(bytes_through(p, n, c.c), c.expected == n ? 0 : c.expected + 1) << shown(c.bytes);
}

INSTANTIATE_TEST_SUITE_P(bytes, find_table, ::testing::ValuesIn(find_cases),
                         named(find_cases, [](const find_case &c) {
                             return spelled(std::string(1, (char)c.c)) + "_in_" + spelled(c.bytes);
                         }));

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
    // Each round takes at least one byte through stream_get, so 10000 rounds are ample for the
    // longest text here, 1024 bytes. The bound turns a stream that never ends into a failed test
    // instead of a hang.
    for (int guard = 0; guard < 10000; ++guard) {
        i16 n = 0;
        i16 next = stream_take(s, run, &n, sizeof run);
        r.append(run, (size_t)n);
        i16 c = stream_get(s);
        // stream_take only announces the byte that stopped it; stream_get must then hand out that
        // same byte, so nothing is lost or read twice between the two.
        EXPECT_EQ(c, next);
        if (c == stream_end)
            break;
        r += (char)c;
    }
    // The end is lasting: a further read gives stream_end again.
    EXPECT_EQ(stream_get(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
    return r;
}

struct delivery_case {
    std::string text, bytes;
};

// Literals are split where a hex digit follows an escape: without the split, the C and D behind
// \x1a would be read as part of the escape.
const delivery_case delivery_cases[] = {
    // Carriage returns are dropped, one between a lead byte and its partner
    // too; the first Ctrl-Z ends the text, also past the first block.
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
    // Small reads part a lead byte, a carriage return and the second byte from each other, so the
    // rules must hold across reads; the large ones bring the short texts in whole. The delivered
    // bytes must not depend on the read size.
    for (int chunk : {1, 2, 3, 7, 511, 512, 4096})
        EXPECT_EQ(shown(delivered(c.text, chunk)), shown(c.bytes))
            << shown(c.text) << " in reads of " << chunk;
}

INSTANTIATE_TEST_SUITE_P(texts, delivery_table, ::testing::ValuesIn(delivery_cases),
                         named(delivery_cases, [](const delivery_case &c) {
                             return spelled(c.text);
                         }));

class stream : public platform_test {};

TEST_F(stream, reads_nothing_behind_a_ctrl_z_or_an_error)
{
    // With two bytes to a read, the first read ends exactly at the Ctrl-Z, so "BCDEF" could only
    // come from a later read, which must deliver nothing.
    fake().read_chunk = 2;
    text_stream *s = open_text("A\x1a" "BCDEF");
    EXPECT_EQ(rest_of(s), "A");
    EXPECT_EQ(stream_get(s), stream_end);

    fake_reset();
    fake().read_chunk = 2;
    // The two bytes read before the error are still delivered; after them the error looks like the
    // end of the text.
    fake().read_error_after = 2;
    s = open_text("ABCDEF");
    EXPECT_EQ(rest_of(s), "AB");
    EXPECT_EQ(stream_get(s), stream_end);
}

// A release after the first consumed bytes: the stream delivers the same
// bytes as without it, reading on through its own block, with the area
// dropped (the stand-in then fills it with junk and fails a read into it).
std::string released_after(const std::string &text, size_t consumed, int area, int chunk,
                           i16 push_back = stream_end)
{
    fake_reset();
    fake().read_area_bytes = area;
    fake().read_chunk = chunk;
    text_stream *s = open_text(text);
    std::string r;
    while (r.size() < consumed) {
        i16 c = stream_get(s);
        if (c == stream_end)
            break;
        r += (char)c;
    }
    stream_unget(s, push_back);
    stream_release(s);
    EXPECT_FALSE(fake().read_area_held);
    return r + rest_of(s);
}

// Lines with carriage returns, long enough for several areas of 1,024
// bytes; a Ctrl-Z ends it, with bytes behind that must never show.
std::string numbered_lines(int lines)
{
    std::string r;
    for (int i = 0; i < lines; ++i)
        r += "line " + std::to_string(i) + " " + std::string((size_t)(i % 37), 'x') + "\r\n";
    return r;
}

TEST_F(stream, a_release_keeps_every_unread_byte)
{
    const std::string text = numbered_lines(120) + "\x1a" "behind the end\n";
    std::string want = text.substr(0, text.find('\x1a'));
    want.erase(std::remove(want.begin(), want.end(), '\r'), want.end());
    for (int area : {0, 512, 1024, 1536, 0x7E00})
        for (int chunk : {7, 512, 4096})
            for (size_t consumed : {(size_t)0, (size_t)1, (size_t)600, (size_t)1000, (size_t)1001,
                                    (size_t)2500, want.size() - 1, want.size()})
                EXPECT_EQ(released_after(text, consumed, area, chunk), want)
                    << "area " << area << ", reads of " << chunk << ", " << consumed
                    << " bytes consumed";
}

TEST_F(stream, a_release_keeps_the_pushed_back_byte_and_the_end)
{
    EXPECT_EQ(released_after("AB CD\n", 2, 1024, 4096, 'x'), "ABx CD\n");
    // A Ctrl-Z already met in the area is met again, and nothing behind it.
    EXPECT_EQ(released_after("AB\x1a" "CD", 1, 1024, 4096), "AB");
    EXPECT_EQ(released_after("AB\x1a" "CD", 2, 1024, 4096), "AB");
    EXPECT_EQ(released_after("AB", 2, 1024, 4096), "AB");
}

TEST_F(stream, a_release_once_the_file_is_read_leaves_the_end)
{
    fake().read_area_bytes = 1024;
    text_stream *s = open_text("AB");
    EXPECT_EQ(rest_of(s), "AB");
    stream_release(s);
    EXPECT_EQ(stream_get(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
}

TEST_F(stream, a_release_that_cannot_move_back_ends_the_input)
{
    fake().read_area_bytes = 1024;
    fake().seek_fails = true;
    text_stream *s = open_text("AB\nCD\n");
    EXPECT_EQ(stream_get(s), 'A');
    stream_release(s);
    EXPECT_EQ(stream_get(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
}

TEST_F(stream, reads_go_into_the_area_in_whole_blocks_of_it)
{
    // 1,300 bytes of area make reads of 1,024; the file is read in two.
    fake().read_area_bytes = 1300;
    fake().read_chunk = 100000;
    std::string text = std::string(1500, 'a');
    text_stream *s = open_text(text);
    EXPECT_EQ(rest_of(s), text);
    EXPECT_TRUE(fake().read_area_held);
    EXPECT_EQ(fake().reads, (std::vector<int>{1024, 1024, 1024}));
}

// stream_take at the start of a block: what it copies within the limit
// and the byte that stopped it, which stays to be read.
struct take_case {
    const char *what;
    std::string text;
    // The highest count the copy may reach. Zero and negative limits copy nothing but still report
    // the next byte.
    i16 limit;
    std::string taken;
    // Wider than a byte, so that stream_end can stand beside all byte values; bytes from 0x80 up
    // are expected as positive numbers.
    i16 next;
};

// A pair is copied whole or not at all: in "ABC" and 82 A0 with limit 4, the pair would bring the
// count to 5, so the copy stops at 3 with 0x82 next. A stop need not be the end of a token: 0x1F
// and 0xFD stop the copy, yet edge_cases below has them inside tokens. A lead byte followed by a
// carriage return stops it too, since that carriage return has to be dropped before the pair is
// complete.
const take_case take_cases[] = {
    {"plain run up to a blank", "ABCDEFGH IJ", 64, "ABCDEFGH", ' '},
    {"plain run cut by the limit", "ABCDEFGH IJ", 5, "ABCDE", 'F'},
    {"a pair that the limit would split", "ABC\x82\xa0" "D", 4, "ABC", 0x82},
    {"a pair within the limit", "ABC\x82\xa0" "D", 5, "ABC\x82\xa0", 'D'},
    {"limit 0", "ABC", 0, "", 'A'},
    {"negative limit", "ABC", -1, "", 'A'},
    {"byte-class edges 21 7E 7F 80 A0 DF", "\x21\x7e\x7f\x80\xa0\xdf\x20", 64, "\x21\x7e\x7f\x80\xa0\xdf", ' '},
    {"control byte 1F stops", "AB\x1f", 64, "AB", 0x1f},
    {"FD stops", "AB\xfd", 64, "AB", 0xfd},
    {"lead bytes and blanks mixed", "AB\xa0\x81 \x9f\n\xe0\x0d\xfc\x40\t", 64, "AB\xa0\x81 \x9f\n", 0xe0},
    {"full-width space stops", "AB\x81\x40" "CD", 64, "AB", 0x81},
    {"a pair other than the full-width space", "AB\x81\x41" "CD", 64, "AB\x81\x41" "CD", stream_end},
    {"carriage return inside the block", "ABCDE\rF", 64, "ABCDE", 'F'},
    {"lead byte at the end", "AB\x82", 64, "AB", 0x82},
    {"line feed first", "\n", 64, "", '\n'},
};

class take_table : public platform_table<take_case> {};

TEST_P(take_table, copies_the_whole_run_within_the_limit)
{
    const take_case &c = GetParam();
    text_stream *s = open_text(c.text);
    // Peeking loads the block without using up a byte. Without it stream_take would find no block
    // and copy nothing. The check needs a text that is not empty and does not begin with a
    // carriage return.
    ASSERT_EQ(stream_peek(s), (u8)c.text[0]);   // the first block is in
    char out[80];
    // The fill makes a write past the limit visible in the loop below.
    memset(out, poison, sizeof out);
    i16 n = 0;
    EXPECT_EQ(stream_take(s, out, &n, c.limit), c.next) << shown(c.text);
    ASSERT_LE(n, c.limit < 0 ? 0 : c.limit);
    ASSERT_GE(n, 0);
    EXPECT_EQ(shown(std::string(out, (size_t)n)), shown(c.taken)) << shown(c.text);
    // Behind the run the copy may have written, up to the limit only.
    for (size_t i = (size_t)(c.limit < 0 ? 0 : c.limit); i < sizeof out; ++i)
        ASSERT_EQ(out[i], (char)poison) << "wrote past the limit at " << i;
    // The stopping byte is still unread, and the end-of-file condition is set only when there was
    // no such byte.
    EXPECT_EQ(stream_peek(s), c.next) << shown(c.text);
    EXPECT_EQ(stream_eof(s), c.next == stream_end);
}

INSTANTIATE_TEST_SUITE_P(texts, take_table, ::testing::ValuesIn(take_cases),
                         named(take_cases));

TEST_F(stream, take_appends_behind_the_count_and_not_behind_a_pushed_back_byte)
{
    text_stream *s = open_text("ABC DEF");
    char out[16];
    memset(out, poison, sizeof out);
    i16 n = 0;
    // Only the next byte is reported here, as nothing had been loaded to copy from; the caller
    // gets past it with stream_get.
    EXPECT_EQ(stream_take(s, out, &n, sizeof out), 'A');   // no block was in
    EXPECT_EQ(n, 0);
    EXPECT_EQ(stream_get(s), 'A');
    // A pushed-back byte comes before the block, so copying from the block now would put bytes out
    // of order. The take reports 'x' and copies nothing until it has been read.
    stream_unget(s, 'x');
    EXPECT_EQ(stream_take(s, out, &n, sizeof out), 'x');
    EXPECT_EQ(n, 0);
    EXPECT_EQ(stream_get(s), 'x');
    // The count is also the place to write, and the limit bounds the total, not the bytes added:
    // from 3 with limit 4 there is room for 'B' alone, which lands in out[3], and 'C' is next. The
    // poison left in out[2] shows that nothing was written before the count.
    n = 3;
    EXPECT_EQ(stream_take(s, out, &n, 4), 'C');
    EXPECT_EQ(n, 4);
    EXPECT_EQ(out[3], 'B');
    EXPECT_EQ(out[2], (char)poison);
    // The larger limit lets the run go on where it stopped: 'C' goes to out[4], and the blank ends
    // it at 5.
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
    // The pushed-back line feed is itself the end of a line, so the skip uses up that byte alone
    // and 'B' is still there.
    stream_unget(s, '\n');
    stream_skip_line(s);
    EXPECT_EQ(stream_get(s), 'B');
    // An ordinary pushed-back byte is skipped with the rest of its line, here 'x' and the line
    // feed behind 'B'.
    stream_unget(s, 'x');
    stream_skip_line(s);
    EXPECT_FALSE(stream_eof(s));
    EXPECT_EQ(stream_get(s), 'C');
    stream_skip_line(s);
    // The last line, "EF", has no line feed, so this skip stops at the end of the text and sets
    // the end-of-file condition.
    stream_skip_line(s);
    EXPECT_TRUE(stream_eof(s));
    EXPECT_EQ(stream_get(s), stream_end);
}

TEST_F(stream, peek_leaves_the_byte_to_be_read)
{
    // Carriage returns are passed over by the peek as well, both at the start and between 'A' and
    // 'B', so a peek and the get after it agree.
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
    // Nothing but carriage returns counts as an empty text.
    text_stream *s = open_text("\r\r");
    EXPECT_EQ(stream_peek(s), stream_end);
    EXPECT_TRUE(stream_eof(s));
    // Pushing a byte back clears the end-of-file condition, since there is something to read
    // again; peeking at that byte must not set it anew.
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
    // Decides how the expected walk is built: a blank parts tokens, a single byte belongs to the
    // token, and a lead byte also takes the byte behind it.
    edge_kind kind;
};

// The values sit on both sides of each border: 0x80 and 0xA0 enclose the lead bytes 0x81 to 0x9F,
// and 0xDF and 0xFD enclose 0xE0 to 0xFC. A range test that is off by one fails here.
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
        // The first "before" letters of the literal, none when it is 0.
        std::string head = std::string("ABCDEFGH", (size_t)before);
        std::string edge = head + (char)c.byte;
        std::string text = std::string(200, 'P') + " " + edge + " " + after + "\n";
        // In the expected text, brackets hold a token, b and a number give the blanks passed over,
        // the slash is the line end and the dollar sign the end of the text.
        std::string seen = "[" + std::string(200, 'P') + "] ";
        // With nothing before it, a blank edge joins the blanks on both sides into a run of three.
        // Behind a head it joins only the one after it, giving b1, the head, then b2. A lead byte
        // takes the following blank as its second byte, so the edge, the blank and "QRSTUVWX" make
        // one token.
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
    // Both the run of 2000 bytes and the 1500 blanks are longer than the largest read used, 512,
    // so each scan has to carry on over several reads.
    std::string text = std::string(2000, 'x') + "\n" + std::string(1500, ' ') + "y\nZ";
    for (int chunk : {1, 100, 512}) {
        fake_reset();
        fake().read_chunk = chunk;
        text_stream *s = open_text(text);
        skip_line(s);
        EXPECT_FALSE(stream_eof(s));
        // The count must add up over all the reads, not start again with each.
        EXPECT_EQ(skip_blanks(s), 1500);
        EXPECT_EQ(stream_get(s), 'y');
        // Only the line feed behind 'y' is left of this line, so the skip must stop there and
        // leave "Z".
        skip_line(s);
        EXPECT_EQ(rest_of(s), "Z");
    }
}

}  // namespace
