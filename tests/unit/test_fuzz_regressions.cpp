// Inputs that fuzzing found to break the program, kept as unit cases.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config.h"

namespace {

enum { guard = 0xA5, guard_bytes = 16 };

struct merge_bound_case {
    unsigned size;
    const char *drive, *dir, *name, *ext;
    const char *expected;  // null: nothing may be written at all
};

// merge_file_name with a buffer too small for the join: a size of 0 used
// to wrap its limit to 65535 and write the whole join and a terminator.
const merge_bound_case merge_bound_cases[] = {
    {0, "C:", "\\PIC\\", "GIRL", ".MAG", nullptr},
    {0, "", "", "", "", nullptr},
    {1, "C:", "\\PIC\\", "GIRL", ".MAG", ""},
    {2, "C:", "\\PIC\\", "GIRL", ".MAG", "C"},
    {3, "C:", "\\PIC", "GIRL", ".MAG", "C:"},
    {4, "C:", "\\PIC", "GIRL", ".MAG", "C:\\"},
};

class merge_bound : public ::testing::TestWithParam<merge_bound_case> {};

TEST_P(merge_bound, writes_nothing_past_the_size)
{
    const merge_bound_case &c = GetParam();
    unsigned char out[8 + guard_bytes];
    memset(out, guard, sizeof out);
    merge_file_name((char *)out, (u16)c.size, c.drive, c.dir, c.name, c.ext);
    for (size_t i = c.size; i < sizeof out; ++i)
        EXPECT_EQ(out[i], guard) << "byte " << i << " written for size " << c.size;
    if (c.expected != nullptr) {
        EXPECT_EQ(std::string((const char *)out), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(fuzz, merge_bound, ::testing::ValuesIn(merge_bound_cases));

}  // namespace
