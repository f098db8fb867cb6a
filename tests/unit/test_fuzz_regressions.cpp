// Inputs that fuzzing found to break the program, kept as unit cases.

#include <cstring>
#include <string>

#include "fixture.h"

namespace {

enum { guard = 0xA5, guard_bytes = 16 };

struct merge_bound_case {
    const char *what;
    unsigned size;
    const char *drive, *dir, *name, *ext;
    const char *expected;  // null: nothing may be written at all
};

// merge_file_name with a buffer too small for the join: a size of 0 used
// to wrap its limit to 65535 and write the whole join and a terminator.
const merge_bound_case merge_bound_cases[] = {
    {"C_colon bs_PIC_bs GIRL dot_MAG size 0", 0, "C:", "\\PIC\\", "GIRL", ".MAG", nullptr},
    {"empty empty empty empty size 0", 0, "", "", "", "", nullptr},
    {"C_colon bs_PIC_bs GIRL dot_MAG size 1", 1, "C:", "\\PIC\\", "GIRL", ".MAG", ""},
    {"C_colon bs_PIC_bs GIRL dot_MAG size 2", 2, "C:", "\\PIC\\", "GIRL", ".MAG", "C"},
    {"C_colon bs_PIC GIRL dot_MAG size 3", 3, "C:", "\\PIC", "GIRL", ".MAG", "C:"},
    {"C_colon bs_PIC GIRL dot_MAG size 4", 4, "C:", "\\PIC", "GIRL", ".MAG", "C:\\"},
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

INSTANTIATE_TEST_SUITE_P(fuzz, merge_bound, ::testing::ValuesIn(merge_bound_cases),
                         named(merge_bound_cases));

struct interpreter_case {
    const char *what;
    const char *env;    // COMSPEC or PATH
    const char *found;  // the full path the interpreter is started by
};

// A directory with a final or a doubled separator used to give an empty
// last component, for which one more backslash went into the full path:
// 'C:\DOS\\COMMAND.COM' was looked for and not found.
const interpreter_case interpreter_cases[] = {
    {"COMSPEC_eq_C_colon_bs_DOS_bs_COMMAND_dot_COM", "COMSPEC=C:\\DOS\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC_eq_C_colon_sl_DOS_sl_COMMAND_dot_COM", "COMSPEC=C:/DOS/COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC_eq_bs_DOS_bs_COMMAND_dot_COM", "COMSPEC=\\DOS\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC_eq_DOS_bs_COMMAND_dot_COM", "COMSPEC=DOS\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC_eq_C_colon_bs_DOS_bs_bs_COMMAND_dot_COM", "COMSPEC=C:\\DOS\\\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"COMSPEC_eq_C_colon_bs_DOS_bs_dot_bs_COMMAND_dot_COM", "COMSPEC=C:\\DOS\\.\\COMMAND.COM", "C:\\DOS\\COMMAND.COM"},
    {"PATH_eq_D_colon_bs_BIN_bs", "PATH=D:\\BIN\\", "D:\\BIN\\COMMAND.EXE"},
    {"PATH_eq_D_colon_sl_BIN_sl", "PATH=D:/BIN/", "D:\\BIN\\COMMAND.EXE"},
    {"PATH_eq_C_colon_bs_TEMP_bs_semi_D_colon_bs_BIN_bs", "PATH=C:\\TEMP\\;D:\\BIN\\", "D:\\BIN\\COMMAND.EXE"},
    {"PATH_eq_D_colon_bs_X_bs_dot_dot_bs_BIN_bs", "PATH=D:\\X\\..\\BIN\\", "D:\\BIN\\COMMAND.EXE"},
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

INSTANTIATE_TEST_SUITE_P(fuzz, interpreter_search, ::testing::ValuesIn(interpreter_cases),
                         named(interpreter_cases));

}  // namespace
