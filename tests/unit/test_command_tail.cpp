// Splitting the DOS command tail into arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_tail.h"
#include "row_names.h"

namespace {

struct tail_case {
    std::string tail;
    std::vector<std::string> args;
};

void PrintTo(const tail_case &c, std::ostream *os) { *os << '"' << c.tail << '"'; }

// Blanks are spaces and tabs, and a run of them gives no empty argument, while a pair of quotes
// does. Quotes join rather than split: a"b c"d is the one argument ab cd.
const tail_case tail_cases[] = {
    {"", {}},
    {"   \t ", {}},
    {" -t PIC.MAG", {"-t", "PIC.MAG"}},
    {"\t-f\tA.CFG  X", {"-f", "A.CFG", "X"}},
    {" \"C:\\MY DIR\\A.MAG\"", {"C:\\MY DIR\\A.MAG"}},
    {" a\"b c\"d e", {"ab cd", "e"}},
    {" \"\" x", {"", "x"}},
    {" x \"\"", {"x", ""}},
    {" \"unclosed quote", {"unclosed quote"}},
    {" a\rb", {"a"}},  // the carriage return ends the tail
    {" \x95\x5c \x82\xa0", {"\x95\x5c", "\x82\xa0"}},  // Shift-JIS kept whole
    {" C:\\DIR\\", {"C:\\DIR\\"}},  // no escape character
};

class command_tail_table : public ::testing::TestWithParam<tail_case> {};

TEST_P(command_tail_table, splits_like_dos_start_ups)
{
    const tail_case &c = GetParam();
    char out[command_tail_max + 2];
    char *args[command_args_max];
    // The length goes in as a number, so the tail needs no terminator. The arguments' text lands
    // in out and args receives pointers into it, so out must outlive them.
    int n = split_command_tail((const u8 *)c.tail.data(), (u16)c.tail.size(), out, args,
                               command_args_max);
    // Stops on a wrong count, since the loop below could otherwise index past the end of c.args.
    ASSERT_EQ(n, (int)c.args.size());
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(std::string(args[i]), c.args[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(examples, command_tail_table, ::testing::ValuesIn(tail_cases),
                         named(tail_cases, [](const tail_case &c) { return spelled(c.tail); }));

// The fullest tails: 127 bytes of one-byte arguments, of empty arguments,
// of a single argument; the count byte may claim more than 127.
TEST(command_tail, stays_within_its_buffers)
{
    // Entries 2 and 3 begin empty and are filled by the loops below. The odd number of quotes
    // leaves the last one open.
    std::vector<std::string> tails = {std::string(127, 'x'), std::string(127, '"'),
                                      std::string(), std::string(), std::string(200, 'y')};
    // 63 times two bytes, and 42 times three bytes below, both make 126, the most that whole units
    // fill of 127.
    for (int i = 0; i < 63; ++i)
        tails[2] += " a";
    for (int i = 0; i < 42; ++i)
        tails[3] += "\"\" ";
    for (const std::string &t : tails) {
        // Eight guard bytes behind the normal size, poisoned with 0x55, show a write past the end.
        char out[command_tail_max + 2 + 8];
        memset(out, 0x55, sizeof out);
        char *args[command_args_max + 4];
        int n = split_command_tail((const u8 *)t.data(), (u16)t.size(), out, args,
                                   command_args_max);
        ASSERT_LE(n, command_args_max);
        for (int i = command_tail_max + 2; i < (int)sizeof out; ++i)
            EXPECT_EQ(out[i], 0x55) << "written past the output at " << i;
        for (int i = 0; i < n; ++i) {
            ASSERT_GE(args[i], out);
            ASSERT_LT(args[i], out + command_tail_max + 2);
        }
    }
}

TEST(command_tail, stops_at_the_argument_limit)
{
    std::string t;
    for (int i = 0; i < 60; ++i)
        t += " a";
    char out[command_tail_max + 2];
    char *args[4];
    // 60 arguments meet a limit of 3: the result counts what was stored, not what the tail holds.
    EXPECT_EQ(split_command_tail((const u8 *)t.data(), (u16)t.size(), out, args, 3), 3);
}

}  // namespace
