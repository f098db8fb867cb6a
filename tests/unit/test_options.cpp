// Option parsing: every launch_state field, the names referring into the
// arguments, and the two messages.

#include "driver.h"
#include "fixture.h"

namespace {

// Feeds argument lists to parse_options and compares the launch_state it leaves behind, then
// checks the texts of print_usage, print_banner and print_option_help. Output is collected by the
// fake platform, so each test calls out_flush before it looks at fake().out or fake().err. Both
// streams are checked each time, which also catches a text sent to the wrong one. Expected names
// are written as places in the argument list and turned into pointers by expected_ref.
class options : public platform_test {};

// Where a name must point: argument index and offset, or index -1 for
// none; keep for target_name left as it was.
struct ref {
    // The offset skips the characters before the name inside its argument. For "-file" it is 2, so
    // the name expected is "ile": what follows the option letter is the name, and the next
    // argument is not used up.
    int index, offset;
};
const ref none = {-1, 0};
const ref keep = {-2, 0};
// Index 0 is the program's path, which the test puts in front, so the first string of a row is
// arg(1).
constexpr ref arg(int index, int offset = 0) { return {index, offset}; }

struct options_case {
    std::vector<std::string> args;  // after the program's path
    int result;
    // Checked on failure too: options read before the failing one keep their effect, as in "-t",
    // "-f", which fails with test at 1.
    int help, test;
    ref config, target;
    std::string err;
};

// An option "-f" with nothing attached takes the next argument whatever it looks like: in "-f",
// "-t", "PIC.MAG" the configuration name is "-t" and test stays 0. The first argument that is no
// option is the target and ends the parsing, so a later "-t" or a bare "-f" has no effect. An
// empty argument counts as such a target. The two failures differ in the target: a missing
// configuration name leaves it as it was, a missing file name sets it to null.
const options_case options_cases[] = {
    // {arguments after the program's path,
    //  result  help  test  config      target   message on standard error}
    {{"-test", "PIC.MAG"},
        1,      0,    1,    none,       arg(2),  ""},
    {{"-help", "PIC.MAG"},
        1,      1,    0,    none,       arg(2),  ""},
    {{"/T", "PIC.MAG"},
        1,      0,    1,    none,       arg(2),  ""},
    {{"/h", "PIC.MAG"},
        1,      1,    0,    none,       arg(2),  ""},
    {{"-H", "PIC.MAG"},
        1,      1,    0,    none,       arg(2),  ""},
    {{"-?", "PIC.MAG"},
        1,      1,    0,    none,       arg(2),  ""},
    {{"--t", "PIC.MAG"},
        1,      0,    0,    none,       arg(2),  ""},
    {{"-file", "x.cfg", "PIC.MAG"},
        1,      0,    0,    arg(1, 2),  arg(2),  ""},
    {{"-F", "x.cfg", "PIC.MAG"},
        1,      0,    0,    arg(2),     arg(3),  ""},
    {{"/fX.CFG", "PIC.MAG"},
        1,      0,    0,    arg(1, 2),  arg(2),  ""},
    {{"-f", "-t", "PIC.MAG"},
        1,      0,    0,    arg(2),     arg(3),  ""},
    {{"-fA", "-fB", "PIC.MAG"},
        1,      0,    0,    arg(2, 2),  arg(3),  ""},
    {{"-t", "-t", "-h", "PIC.MAG"},
        1,      1,    1,    none,       arg(4),  ""},
    {{"PIC.MAG", "-t"},
        1,      0,    0,    none,       arg(1),  ""},
    {{"PIC.MAG", "-f"},
        1,      0,    0,    none,       arg(1),  ""},
    {{"-x", "PIC.MAG"},
        1,      0,    0,    none,       arg(2),  ""},
    {{"-", "PIC.MAG"},
        1,      0,    0,    none,       arg(2),  ""},
    {{"/", "PIC.MAG"},
        1,      0,    0,    none,       arg(2),  ""},
    {{"-f"},
        0,      0,    0,    none,       keep,    msg::no_config_name},
    {{"-t", "-f"},
        0,      0,    1,    none,       keep,    msg::no_config_name},
    {{"-h", "-f"},
        0,      1,    0,    none,       keep,    msg::no_config_name},
    {{"-fA", "-f"},
        0,      0,    0,    arg(1, 2),  keep,    msg::no_config_name},
    {{"-t"},
        0,      0,    1,    none,       none,    msg::no_file_name},
    {{"-h"},
        0,      1,    0,    none,       none,    msg::no_file_name},
    {{"-f", "x.cfg"},
        0,      0,    0,    arg(2),     none,    msg::no_file_name},
    {{""},
        1,      0,    0,    none,       arg(1),  ""},
    {{"-t", "", "-x"},
        1,      0,    1,    none,       arg(2),  ""},
};

class options_table : public platform_table<options_case> {};

// Gives the exact address a name must have. The tests compare the pointers, not the characters, so
// a name copied elsewhere would fail even with the same text.
const char *expected_ref(const ref &r, char **argv, const char *before)
{
    if (r.index == keep.index)
        return before;
    if (r.index == none.index)
        return nullptr;
    return argv[r.index] + r.offset;
}

TEST_P(options_table, fills_the_settings)
{
    const options_case &c = GetParam();
    // Owns the writable, terminated copies that argv points to; it has to live until the last
    // check, since launch_state then refers into it.
    std::vector<std::vector<char>> store;
    std::vector<std::string> all = {"C:\\TOOLS\\VXM.EXE"};
    all.insert(all.end(), c.args.begin(), c.args.end());
    for (auto &a : all)
        store.emplace_back(a.begin(), a.end()), store.back().push_back(0);
    std::vector<char *> argv;
    for (auto &s : store)
        argv.push_back(s.data());
    // The closing null that argv has in a C program; the count passed below leaves it out.
    argv.push_back(nullptr);

    // Leftovers of an earlier run: parse_options resets all but target_name.
    static const char before[] = "BEFORE";
    launch_state.help_requested = 1;
    launch_state.test_mode = 1;
    launch_state.run_mode = mode_child;
    launch_state.wait_at_end = 1;
    launch_state.config_name = before;
    launch_state.target_name = before;

    i16 result = parse_options((int)all.size(), argv.data());
    out_flush();

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(launch_state.help_requested, c.help);
    EXPECT_EQ(launch_state.test_mode, c.test);
    // No row has an option for these two fields, so the values set above must give way to the
    // defaults, whether parsing succeeds or fails.
    EXPECT_EQ(launch_state.run_mode, mode_overlay);
    EXPECT_EQ(launch_state.wait_at_end, 0);
    EXPECT_EQ(launch_state.config_name, expected_ref(c.config, argv.data(), before));
    EXPECT_EQ(launch_state.target_name, expected_ref(c.target, argv.data(), before));
    EXPECT_EQ(shown(fake().err), shown(c.err));
    EXPECT_EQ(fake().out, "");
}

INSTANTIATE_TEST_SUITE_P(edge_cases, options_table, ::testing::ValuesIn(options_cases),
                         named(options_cases, [](const options_case &c) {
                             return spelled(c.args);
                         }));

struct usage_case {
    const char *program_path;
    std::string line;
};

// The name is what follows the last backslash or the drive's colon, without its extension and with
// its case kept. An empty path gives the fixed name "vxm".
const usage_case usage_cases[] = {
    {"", msg::usage("vxm")},
    {"C:\\TOOLS\\VXM.EXE", msg::usage("VXM")},
    {"c:\\bin\\Vxm.com", msg::usage("Vxm")},
    {"A:LAUNCHER.COM", msg::usage("LAUNCHER")},
};

class usage_table : public platform_table<usage_case> {};

TEST_P(usage_table, names_the_program)
{
    print_usage(GetParam().program_path);
    out_flush();
    EXPECT_EQ(fake().out, GetParam().line);
    EXPECT_EQ(fake().err, "");
}

INSTANTIATE_TEST_SUITE_P(paths, usage_table, ::testing::ValuesIn(usage_cases),
                         named(usage_cases, [](const usage_case &c) {
                             return spelled(c.program_path);
                         }));

TEST_F(options, banner_goes_to_stderr_as_one_line)
{
    print_banner();
    out_flush();
    const std::string &head = msg::banner_head;
    const std::string &err = fake().err;
    // Stops the test before the substr calls below can start out of range, and asks for at least
    // one character between the head and the line end.
    ASSERT_GT(err.size(), head.size() + 2);
    EXPECT_EQ(err.substr(0, head.size()), head);
    EXPECT_EQ(err.substr(err.size() - 2), "\r\n");
    // The first line feed is also the last byte, so there is no second line.
    EXPECT_EQ(err.find('\n'), err.size() - 1);
    EXPECT_EQ(fake().out, "");
}

TEST_F(options, option_help_goes_to_stdout)
{
    print_option_help();
    out_flush();
    EXPECT_EQ(shown(fake().out), shown(msg::option_help));
    EXPECT_EQ(fake().err, "");
}

}  // namespace
