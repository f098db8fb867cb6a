// The DOS layer's pure logic: the environment block and its copy, the
// program-file check, and the room a start finds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env_block.h"
#include "memory_plan.h"
#include "program_file.h"
#include "platform.h"
#include "row_names.h"

namespace {

using bytes = std::vector<u8>;

bytes of(const std::string &s) { return bytes(s.begin(), s.end()); }

const std::string path = "C:\\VXM.COM";

struct env_case {
    const char *what;
    std::string block;     // as DOS left it
    std::string copy;      // the well-formed copy; empty: no copy at all
    // Both are byte counts. strings includes each string's own zero but not the extra zero that
    // closes the list: A=1 and BB= give 4 + 4 = 8. path_len leaves out the path's zero, so the
    // path above counts 10.
    u16 strings, path_len;
};

void PrintTo(const env_case &c, std::ostream *os) { *os << c.what; }

// The literals carry explicit lengths because zeros inside them would otherwise end the string.
// The last two rows share strings 2 and path_len 0 yet copy to 3 and 6 bytes, so these two fields
// alone do not tell a missing path from an empty one.
const env_case env_cases[] = {
    {"no strings, two zeros", std::string("\0\0\1\0", 4) + path + '\0',
     std::string("\0\0\1\0", 4) + path + '\0', 0, 10},
    {"no strings, one zero", std::string("\0\1\0", 3) + path + '\0',
     std::string("\0\0\1\0", 4) + path + '\0', 0, 10},
    {"strings", std::string("A=1\0BB=\0\0\1\0", 11) + path + '\0',
     std::string("A=1\0BB=\0\0\1\0", 11) + path + '\0', 8, 10},
    {"strings, no count word (DOS 2)", std::string("A=1\0\0junk", 9),
     std::string("A=1\0\0", 5), 4, 0},
    {"no strings, no count word", std::string("\0\0\0\0", 4), std::string("\0\0", 2), 0, 0},
    {"count word other than 1", std::string("A\0\0\2\0X\0", 7), std::string("A\0\0", 3), 2, 0},
    {"empty path", std::string("A\0\0\1\0\0", 6), std::string("A\0\0\1\0\0", 6), 2, 0},
};

class env_table : public ::testing::TestWithParam<env_case> {};

TEST_P(env_table, reads_the_block_and_writes_it_well_formed)
{
    const env_case &c = GetParam();
    bytes block = of(c.block);
    env_layout l;
    ASSERT_TRUE(env_read(block.data(), (u16)block.size(), true, &l));
    EXPECT_EQ(l.strings, c.strings);
    EXPECT_EQ(l.path_len, c.path_len);
    // Eight poisoned bytes more than the copy needs; the first of them must still hold 0x55 after
    // the write.
    bytes out(c.copy.size() + 8, 0x55);
    ASSERT_EQ(env_write(out.data(), (u16)out.size(), block.data(), l), c.copy.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + (long)c.copy.size()), c.copy);
    EXPECT_EQ(out[c.copy.size()], 0x55);
    EXPECT_EQ(env_copy_bytes(l), c.copy.size());

    // In place, in a buffer just as large as the copy.
    bytes same = block;
    // The buffer must hold the larger of block and copy. With a single leading zero the copy grows
    // from 14 to 15 bytes, so the path moves up by one over its own old place, and a plain forward
    // copy would destroy it.
    same.resize(c.copy.size() > block.size() ? c.copy.size() : block.size(), 0x55);
    ASSERT_EQ(env_write(same.data(), (u16)c.copy.size(), same.data(), l), c.copy.size());
    EXPECT_EQ(std::string(same.begin(), same.begin() + (long)c.copy.size()), c.copy);
}

INSTANTIATE_TEST_SUITE_P(blocks, env_table, ::testing::ValuesIn(env_cases),
                         named(env_cases));

TEST(env_block, without_the_path_looked_for_only_the_strings_count)
{
    // The tenth byte is the literal's own terminator.
    bytes block = of(std::string("A=1\0\0\1\0X\0", 10));
    env_layout l;
    ASSERT_TRUE(env_read(block.data(), (u16)block.size(), false, &l));
    EXPECT_EQ(l.path_at, 0);
    // Four bytes of strings and the closing zero; the count word and path add nothing.
    EXPECT_EQ(env_copy_bytes(l), 5);
}

// Whatever byte lies behind the cut (at start-up, the next memory block's
// header 'M' or 'Z'), it is not read.
TEST(env_block, a_block_cut_anywhere_is_not_whole)
{
    std::string whole = std::string("A=1\0\0\1\0", 7) + path + '\0';
    // A zero behind the cut is the harder case: a reader that went one byte too far would take it
    // for the missing terminator and accept the block.
    for (u8 behind : {u8(0), u8('M')}) {
        for (u16 size = 0; size < whole.size(); ++size) {
            bytes block = of(whole.substr(0, size));
            block.push_back(behind);
            env_layout l;
            // The size passed leaves out the byte pushed above, so the reader is told that the
            // block ends before it.
            EXPECT_FALSE(env_read(block.data(), size, true, &l))
                << "size " << size << ", then " << (int)behind;
        }
    }
}

// The copy needs 15 bytes here: one short, exact, one over.
TEST(env_block, the_copy_is_made_whole_or_not_at_all)
{
    bytes block = of(std::string("\0\1\0", 3) + "C:\\ABC.COM" + '\0');
    env_layout l;
    ASSERT_TRUE(env_read(block.data(), (u16)block.size(), true, &l));
    u16 need = env_copy_bytes(l);
    // The block has 14 bytes, its list being closed by one zero. The copy takes 2 zeros, 2 bytes
    // of count, 10 of path and 1 terminator.
    ASSERT_EQ(need, 15);
    for (u16 room : {(u16)(need - 1), need, (u16)(need + 1)}) {
        bytes out(need + 4, 0x55);
        u16 n = env_write(out.data(), room, block.data(), l);
        EXPECT_EQ(n, room >= need ? need : 0) << "room " << room;
        // A refused copy must leave the buffer untouched from byte 0 on; a finished one, only from
        // its end on.
        for (u16 i = room < need ? 0 : need; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0x55) << "room " << room << " byte " << i;
    }
    // An environment without strings or path still needs its two zeros, so a room of 1 is refused.
    env_layout none = {0, 0, 0};
    bytes two(2, 0x55);
    EXPECT_EQ(env_write(two.data(), 1, two.data(), none), 0);
    EXPECT_EQ(env_write(two.data(), 2, two.data(), none), 2);
    EXPECT_EQ(two, bytes(2, 0));
}

// Builds a header with the fields the check depends on, each stored low byte first; the other
// bytes stay 0.
bytes exe(u16 last, u16 pages, u16 header, u16 min_alloc)
{
    bytes h(exe_header_bytes, 0);
    auto put = [&](int at, u16 v) { h[at] = (u8)v; h[at + 1] = (u8)(v >> 8); };
    h[0] = 'M';
    h[1] = 'Z';
    put(2, last);
    put(4, pages);
    put(8, header);
    put(10, min_alloc);
    return h;
}

bytes cut(bytes b, size_t n)
{
    b.resize(n);
    return b;
}

struct program_case {
    const char *what;
    bytes head;
    u32 size;
    i16 error;
    u32 paragraphs;
};

void PrintTo(const program_case &c, std::ostream *os) { *os << c.what; }

const program_case program_cases[] = {
    {"empty file", {}, 0, error_noexec, 0},
    {"one-byte .COM", {0xC3}, 1, 0, (1 + 0x200 + 15) / 16},
    {".COM of 65278 bytes", {0xC3}, 65278, 0, 0x1000},
    {".COM of 65279 bytes", {0xC3}, 65279, 0, 0x10000},
    {".EXE, 37 bytes, 2 header paragraphs", exe(37, 1, 2, 0x20), 37, 0, 1 + 0x20 + 0x10},
    {".EXE with ZM", [] { bytes b = exe(0, 2, 2, 0); b[0] = 'Z'; b[1] = 'M'; return b; }(),
     1024, 0, (1024 - 32 + 15) / 16 + 0x10},
    {".EXE, greatest minimum", exe(100, 1, 2, 0xFFFF), 100, 0, 5 + 0xFFFF + 0x10},
    {".EXE cut in its header", cut(exe(37, 1, 2, 0), 20), 20,
     error_noexec, 0},
    {".EXE with no pages", exe(0, 0, 2, 0), 512, error_noexec, 0},
    {".EXE, last page of 512", exe(512, 1, 2, 0), 512, error_noexec, 0},
    {".EXE, header under 2 paragraphs", exe(100, 1, 1, 0), 100, error_noexec, 0},
    {".EXE, header as large as the image", exe(64, 1, 4, 0), 64, error_noexec, 0},
};

class program_table : public ::testing::TestWithParam<program_case> {};

TEST_P(program_table, tells_what_the_program_needs)
{
    const program_case &c = GetParam();
    u32 paragraphs = 0;
    EXPECT_EQ(program_paragraphs(c.head.data(), (u16)c.head.size(), c.size, &paragraphs), c.error);
    // The paragraph count is compared on success alone; the rows with an error promise nothing
    // about it.
    if (c.error == 0) {
        EXPECT_EQ(paragraphs, c.paragraphs);
    }
}

INSTANTIATE_TEST_SUITE_P(files, program_table, ::testing::ValuesIn(program_cases),
                         named(program_cases));

mcb_fields mcb(u8 type, u16 owner, u16 size) { return mcb_fields{type, owner, size}; }

TEST(memory_plan, decodes_a_control_block)
{
    const u8 header[5] = {'M', 0x34, 0x12, 0x78, 0x56};
    mcb_fields m = mcb_decode(header);
    EXPECT_EQ(m.type, 'M');
    EXPECT_EQ(m.owner, 0x1234);
    EXPECT_EQ(m.size, 0x5678);
}

// Our block at 1000h of 100h paragraphs, keeping 10h.
struct walk_case {
    const char *what;
    u8 our_type;
    // May list more blocks than the walk should reach; read says how many it must take.
    std::vector<mcb_fields> behind;
    u32 freed;
    size_t read;
};

void PrintTo(const walk_case &c, std::ostream *os) { *os << c.what; }

// Of the 0x100 paragraphs 0x10 are kept and one becomes the header of the freed block, which
// leaves 0xEF. A free block behind adds its size plus its own header, so 0x20 counts as 0x21.
// Owner 0 marks a free block, and type Z ends the chain. A block with a wrong type is read but
// adds nothing.
const walk_case walk_cases[] = {
    {"last block", 'Z', {}, 0xEF, 0},
    {"a block in use behind", 'M', {mcb('M', 0x2000, 5)}, 0xEF, 1},
    {"free blocks behind, then one in use", 'M',
     {mcb('M', 0, 0x20), mcb('M', 0, 3), mcb('M', 9, 1)}, 0xEF + 0x21 + 4, 3},
    {"a free last block", 'M', {mcb('Z', 0, 0x40), mcb('M', 0, 1)}, 0xEF + 0x41, 1},
    {"a damaged block", 'M', {mcb('M', 0, 2), mcb('x', 0, 7)}, 0xEF + 3, 2},
};

class mcb_walk_table : public ::testing::TestWithParam<walk_case> {};

TEST_P(mcb_walk_table, adds_the_free_blocks_behind_ours)
{
    const walk_case &c = GetParam();
    free_walk w;
    ASSERT_TRUE(free_walk_start(&w, mcb(c.our_type, 0x1000, 0x100), 0x1000, 0x10));
    // A block's segment is that of its first paragraph behind the header, so the next header lies
    // at 0x1000 + 0x100. From there each step adds the size and one for the header: 0x1100 + 0x20
    // + 1 = 0x1121.
    u16 expect_next = 0x1100;
    size_t read = 0;
    while (w.more) {
        // Ends the test before a walk that goes on too long indexes past the list.
        ASSERT_LT(read, c.behind.size());
        EXPECT_EQ(w.next, expect_next);
        expect_next = (u16)(expect_next + c.behind[read].size + 1);
        free_walk_step(&w, c.behind[read++]);
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(w.freed, c.freed);
}

INSTANTIATE_TEST_SUITE_P(chains, mcb_walk_table, ::testing::ValuesIn(walk_cases),
                         named(walk_cases));

TEST(memory_plan, keeping_the_whole_block_frees_nothing)
{
    free_walk w;
    EXPECT_FALSE(free_walk_start(&w, mcb('M', 1, 0x10), 0x1000, 0x10));
    EXPECT_FALSE(free_walk_start(&w, mcb('M', 1, 0x10), 0x1000, 0x11));
    EXPECT_TRUE(free_walk_start(&w, mcb('M', 1, 0x10), 0x1000, 0x0F));
    EXPECT_EQ(w.freed, 0u);   // one paragraph freed is the new header
}

TEST(memory_plan, the_walk_stops_after_its_step_limit)
{
    free_walk w;
    ASSERT_TRUE(free_walk_start(&w, mcb('M', 1, 0x100), 0x1000, 0x10));
    int steps = 0;
    while (w.more && steps < 1000) {
        // Free blocks of size 0 that are never the last would keep the walk going for good. The
        // bound of 1000 above keeps the test finite if the limit fails.
        free_walk_step(&w, mcb('M', 0, 0));
        ++steps;
    }
    EXPECT_EQ(steps, mcb_walk_max);
}

TEST(memory_plan, room_is_the_larger_block_less_the_environment)
{
    // 100 bytes of strings, 2 of count, a path of 13 and its zero: 116
    // bytes, 8 paragraphs, and the header.
    EXPECT_EQ(child_env_paragraphs(100, 13), 9u);
    // 2 + 2 + 0 + 1 = 5 bytes round up to one paragraph, and the header makes two.
    EXPECT_EQ(child_env_paragraphs(2, 0), 2u);
    EXPECT_EQ(program_room(500, 300, 9), 491u);
    EXPECT_EQ(program_room(300, 500, 9), 491u);
    // The larger block, 8, is less than the 9 needed; the result must be 0 and not an unsigned
    // difference that wraps.
    EXPECT_EQ(program_room(5, 8, 9), 0u);
    EXPECT_EQ(program_room(0, 9, 9), 0u);
}

}  // namespace
