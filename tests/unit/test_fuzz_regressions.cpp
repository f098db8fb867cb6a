// Inputs that fuzzing found to break the program, kept as unit cases.

#include <cstring>
#include <string>

#include "fixture.h"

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

struct interpreter_case {
    const char *env;    // COMSPEC or PATH
    const char *found;  // the full path the interpreter is started by
};

// A directory with a final or a doubled separator used to give an empty
// last component, for which one more backslash went into the full path:
// 'C:\DOS\\COMMAND.COM' was looked for and not found.
const interpreter_case interpreter_cases[] = {
    {"COMSPEC=C:\\DOS\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC=C:/DOS/COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC=\\DOS\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC=DOS\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC=C:\\DOS\\\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC=C:\\DOS\\.\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"PATH=D:\\BIN\\", "D:\\BIN\\COMMAND.EXE"},
    {"PATH=D:/BIN/", "D:\\BIN\\COMMAND.EXE"},
    {"PATH=C:\\TEMP\\;D:\\BIN\\", "D:\\BIN\\COMMAND.EXE"},
    {"PATH=D:\\X\\..\\BIN\\", "D:\\BIN\\COMMAND.EXE"},
};

class interpreter_search : public platform_table<interpreter_case> {};

TEST_P(interpreter_search, finds_the_file_by_its_full_path)
{
    const interpreter_case &c = GetParam();
    fake_add_file("C:\\DOS\\COMMAND.COM", "");
    fake_add_file("D:\\BIN\\COMMAND.EXE", "");
    fake_add_file("C:\\VXM.cfg", "*.MAG view $a\r\n");
    fake().env = {c.env};
    fake().overlay_status = 42;

    EXPECT_EQ(fake_run({"C:\\VXM.COM", "PIC.MAG"}), 42) << shown(fake().err);
    ASSERT_EQ(fake().starts.size(), 1u);
    EXPECT_EQ(fake().starts[0].path, c.found);
}

INSTANTIATE_TEST_SUITE_P(fuzz, interpreter_search, ::testing::ValuesIn(interpreter_cases));

}  // namespace
