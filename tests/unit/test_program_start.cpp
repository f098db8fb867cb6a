// The program start: where the program file is looked for and in which
// order, the path it is started by, the command tail, and the refusals.

#include "fixture.h"
#include "platform.h"
#include "run.h"

namespace {

// The completion status start_program gives back.
class program_start : public platform_test {
protected:
    // Google Test builds a new fixture object for each test, so this is 0 again at every start.
    u8 status = 0;
};

// The entries as run_command hands them over: program, "/c", tokens, null.
std::vector<const char *> entries(const std::vector<std::string> &words)
{
    std::vector<const char *> list;
    for (auto &w : words)
        list.push_back(w.c_str());
    // No count goes to start_program with the list, so this null is what marks its end.
    list.push_back(nullptr);
    return list;
}

// One row describes a small disk and environment, the name to start, and the exact trace the
// search must leave.
struct search_case {
    const char *what;
    std::string program;
    std::vector<std::string> env;       // PATH and the like
    std::vector<std::string> files;     // existing files
    // Compared as a whole, so a probe too many, too few or out of order fails the row. An empty
    // list means the name is refused before any file is asked about.
    std::vector<std::string> probes;    // paths asked about, in order
    std::string started;                // empty: error_noent
    // The default lets the other rows leave it out. The rows that set it also list existing files
    // of that name, so the refusal comes from the device and not from a missing file.
    std::vector<std::string> devices = {};  // device names
};

// The interpreter in two places, for the rows that fuzzing found.
const std::string dos_shell = "C:\\DOS\\COMMAND.COM";
// The two differ in drive, directory and extension, so the path that was started tells which one
// the search took.
const std::vector<std::string> two_shells = {dos_shell, "D:\\BIN\\COMMAND.EXE"};

// The rows count on C:\WORK and D:\GAMES as current directories. A name without an extension costs
// up to three probes per directory: "command" with two PATH elements makes 3 * 3 = 9, and the
// ninth is the hit. In "D:;;C:\DOS\;SUB" the elements stand for D:\, C:\, C:\DOS and C:\WORK\SUB,
// which with the current directory makes 15 probes. A directory or drive in the name changes where
// the search begins, but only a directory keeps PATH out of it.
const search_case search_cases[] = {
    {"a bare name: as it is, .COM, .EXE in the current directory, then PATH",
     "command", {"PATH=C:\\DOS;D:\\BIN"}, {"D:\\BIN\\COMMAND.EXE"},
     {"C:\\WORK\\COMMAND", "C:\\WORK\\COMMAND.COM", "C:\\WORK\\COMMAND.EXE", "C:\\DOS\\COMMAND",
      "C:\\DOS\\COMMAND.COM", "C:\\DOS\\COMMAND.EXE", "D:\\BIN\\COMMAND", "D:\\BIN\\COMMAND.COM",
      "D:\\BIN\\COMMAND.EXE"},
     "D:\\BIN\\COMMAND.EXE"},
    {"the first existing name wins: no extension before .COM",
     "command", {"PATH=C:\\DOS"}, {"C:\\WORK\\COMMAND", "C:\\WORK\\COMMAND.COM"},
     {"C:\\WORK\\COMMAND"}, "C:\\WORK\\COMMAND"},
    {"the current directory before PATH",
     "command", {"PATH=C:\\DOS"}, {"C:\\WORK\\COMMAND.EXE", "C:\\DOS\\COMMAND.COM"},
     {"C:\\WORK\\COMMAND", "C:\\WORK\\COMMAND.COM", "C:\\WORK\\COMMAND.EXE"},
     "C:\\WORK\\COMMAND.EXE"},
    {"a directory and an extension: only that file, no PATH",
     "A:\\COMMAND.COM", {"PATH=C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"}, {"A:\\COMMAND.COM"}, ""},
    {"a directory without an extension: three names there, no PATH",
     "\\TOOLS\\SHELL", {"PATH=C:\\DOS"}, {"C:\\DOS\\SHELL.COM"},
     {"C:\\TOOLS\\SHELL", "C:\\TOOLS\\SHELL.COM", "C:\\TOOLS\\SHELL.EXE"}, ""},
    {"an extension without a directory: that name only, then PATH",
     "shell.exe", {"PATH=C:\\DOS"}, {"C:\\DOS\\SHELL.EXE"},
     {"C:\\WORK\\SHELL.EXE", "C:\\DOS\\SHELL.EXE"}, "C:\\DOS\\SHELL.EXE"},
    {"a relative directory is taken from the current one, '.' and '..' resolved",
     "..\\bin\\.\\probe.com", {}, {"C:\\BIN\\PROBE.COM"}, {"C:\\BIN\\PROBE.COM"},
     "C:\\BIN\\PROBE.COM"},
    {"'..' stops at the root", "\\..\\..\\x.com", {}, {"C:\\X.COM"}, {"C:\\X.COM"}, "C:\\X.COM"},
    {"a drive without a directory: that drive's current directory, then PATH",
     "d:shell", {"PATH=C:\\DOS"}, {"C:\\DOS\\SHELL.COM"},
     {"D:\\GAMES\\SHELL", "D:\\GAMES\\SHELL.COM", "D:\\GAMES\\SHELL.EXE", "C:\\DOS\\SHELL",
      "C:\\DOS\\SHELL.COM"},
     "C:\\DOS\\SHELL.COM"},
    {"PATH elements: a drive alone is its root, an empty one the current root, "
     "a final separator and a relative directory",
     "x", {"PATH=D:;;C:\\DOS\\;SUB"}, {"C:\\WORK\\SUB\\X.EXE"},
     {"C:\\WORK\\X", "C:\\WORK\\X.COM", "C:\\WORK\\X.EXE", "D:\\X", "D:\\X.COM", "D:\\X.EXE",
      "C:\\X", "C:\\X.COM", "C:\\X.EXE", "C:\\DOS\\X", "C:\\DOS\\X.COM", "C:\\DOS\\X.EXE",
      "C:\\WORK\\SUB\\X", "C:\\WORK\\SUB\\X.COM", "C:\\WORK\\SUB\\X.EXE"},
     "C:\\WORK\\SUB\\X.EXE"},
    {"no PATH: the current directory alone", "x", {}, {},
     {"C:\\WORK\\X", "C:\\WORK\\X.COM", "C:\\WORK\\X.EXE"}, ""},
    {"lower case becomes upper case, second bytes of double-byte characters stay",
     "c:\\\x83" "a\\\x83" "bin.com", {}, {"C:\\\x83" "a\\\x83" "BIN.COM"},
     {"C:\\\x83" "a\\\x83" "bIN.COM"}, "C:\\\x83" "a\\\x83" "bIN.COM"},
    {"a second byte 5Ch is no separator", "\\\x95\\\\view.com", {}, {"C:\\\x95\\\\VIEW.COM"},
     {"C:\\\x95\\\\VIEW.COM"}, "C:\\\x95\\\\VIEW.COM"},
    {"the empty name", "", {"PATH=C:\\DOS"}, {}, {}, ""},
    {"a directory alone has no name", "C:\\DOS\\", {"PATH=C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"},
     {}, ""},
    {"a device name is no program file in any directory, with any extension", "nul",
     {"PATH=C:\\DOS"}, {"C:\\WORK\\NUL.COM", "C:\\DOS\\NUL"},
     {"C:\\WORK\\NUL", "C:\\WORK\\NUL.COM", "C:\\WORK\\NUL.EXE", "C:\\DOS\\NUL",
      "C:\\DOS\\NUL.COM", "C:\\DOS\\NUL.EXE"},
     "", {"NUL"}},
    {"a device named with a directory and an extension", "C:\\DOS\\CON.COM", {},
     {"C:\\DOS\\CON.COM"}, {"C:\\DOS\\CON.COM"}, "", {"CON"}},
    {"a wildcard in the name", "COMM?ND", {"PATH=C:\\DOS"}, {"C:\\DOS\\COMMAND.COM"}, {}, ""},
    {"a wildcard in the extension", "C:\\COMMAND.*", {}, {"C:\\COMMAND.COM"}, {}, ""},
    // A directory with a final or a doubled separator used to give an empty
    // last component, for which one more backslash went into the full path:
    // 'C:\DOS\\COMMAND.COM' was looked for and not found.
    {"a full path", "C:\\DOS\\COMMAND.COM", {}, two_shells, {dos_shell}, dos_shell},
    {"a full path with slashes", "C:/DOS/COMMAND.COM", {}, two_shells, {dos_shell}, dos_shell},
    {"a path from the root", "\\DOS\\COMMAND.COM", {}, two_shells, {dos_shell}, dos_shell},
    {"a relative path", "DOS\\COMMAND.COM", {}, {"C:\\WORK\\DOS\\COMMAND.COM"},
     {"C:\\WORK\\DOS\\COMMAND.COM"}, "C:\\WORK\\DOS\\COMMAND.COM"},
    {"a doubled separator", "C:\\DOS\\\\COMMAND.COM", {}, two_shells, {dos_shell}, dos_shell},
    {"a dot directory", "C:\\DOS\\.\\COMMAND.COM", {}, two_shells, {dos_shell}, dos_shell},
    {"a PATH element with a final separator", "command", {"PATH=D:\\BIN\\"}, two_shells,
     {"C:\\WORK\\COMMAND", "C:\\WORK\\COMMAND.COM", "C:\\WORK\\COMMAND.EXE",
      "D:\\BIN\\COMMAND", "D:\\BIN\\COMMAND.COM", "D:\\BIN\\COMMAND.EXE"},
     "D:\\BIN\\COMMAND.EXE"},
    {"a PATH element with a final slash", "command", {"PATH=D:/BIN/"}, two_shells,
     {"C:\\WORK\\COMMAND", "C:\\WORK\\COMMAND.COM", "C:\\WORK\\COMMAND.EXE",
      "D:\\BIN\\COMMAND", "D:\\BIN\\COMMAND.COM", "D:\\BIN\\COMMAND.EXE"},
     "D:\\BIN\\COMMAND.EXE"},
    {"PATH elements with final separators", "command", {"PATH=C:\\TEMP\\;D:\\BIN\\"},
     two_shells,
     {"C:\\WORK\\COMMAND", "C:\\WORK\\COMMAND.COM", "C:\\WORK\\COMMAND.EXE",
      "C:\\TEMP\\COMMAND", "C:\\TEMP\\COMMAND.COM", "C:\\TEMP\\COMMAND.EXE",
      "D:\\BIN\\COMMAND", "D:\\BIN\\COMMAND.COM", "D:\\BIN\\COMMAND.EXE"},
     "D:\\BIN\\COMMAND.EXE"},
    {"a PATH element with a dot dot directory", "command", {"PATH=D:\\X\\..\\BIN\\"},
     two_shells,
     {"C:\\WORK\\COMMAND", "C:\\WORK\\COMMAND.COM", "C:\\WORK\\COMMAND.EXE",
      "D:\\BIN\\COMMAND", "D:\\BIN\\COMMAND.COM", "D:\\BIN\\COMMAND.EXE"},
     "D:\\BIN\\COMMAND.EXE"},
};

class start_search_table : public platform_table<search_case> {
protected:
    // Declared again because this fixture derives from platform_table and not from program_start.
    u8 status = 0;
};

TEST_P(start_search_table, probes_in_order_and_starts_the_first_found)
{
    const search_case &c = GetParam();
    // Replaces the whole environment, so a row with an empty list really runs without a PATH.
    fake().env = c.env;
    // Drives count from 1 for A:, so 3 is C: and 4 is D:. The second one matters for "d:shell",
    // which must be looked for in D:\GAMES.
    fake().cwd[3] = "\\WORK";
    fake().cwd[4] = "\\GAMES";
    for (auto &f : c.files)
        fake_add_file(f, "program");
    for (auto &d : c.devices)
        fake_add_device(d, "");
    auto list = entries({c.program, "/c", "x"});

    start_result result = start_program(mode_child, c.program.c_str(), list.data(), &status);

    // Checked for failed searches too: there the trace shows that every candidate was tried before
    // giving up.
    EXPECT_EQ(fake().probes, c.probes) << c.what;
    if (c.started.empty()) {
        EXPECT_EQ(result, error_noent) << c.what;
        // A failed search must not reach the system's start call with some half-built path.
        EXPECT_TRUE(fake().starts.empty()) << c.what;
    } else {
        // ASSERT and not EXPECT, since the next line reads element 0.
        ASSERT_EQ(fake().starts.size(), 1u) << c.what;
        EXPECT_EQ(shown(fake().starts[0].path), shown(c.started)) << c.what;
        EXPECT_EQ(result, start_ok) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(programs, start_search_table, ::testing::ValuesIn(search_cases),
                         named(search_cases));

TEST_F(program_start, a_path_that_would_pass_the_buffer_is_not_tried)
{
    // "C:\", 120 letters and "\COMMAND" come to 131 characters, even before an extension is added.
    std::string dir(120, 'D');
    // The long element stands first, so the search has to pass over it and go on to C:\DOS; giving
    // up there would not find the program.
    fake().env = {"PATH=C:\\" + dir + ";C:\\DOS"};
    fake_add_file("C:\\DOS\\COMMAND.COM", "x");
    auto list = entries({"command", "/c"});
    ASSERT_EQ(start_program(mode_child, "command", list.data(), &status), start_ok);
    EXPECT_EQ(fake().starts[0].path, "C:\\DOS\\COMMAND.COM");
    // The size leaves out the terminator, so it must stay strictly below the buffer size.
    for (auto &p : fake().probes)
        EXPECT_LT(p.size(), (size_t)path_buffer_size);
}

struct tail_case {
    const char *what;
    // Entry 0 is the program's own name and does not appear in the tail.
    std::vector<std::string> args;   // entry 0 on
    // Each entry brings a blank before it, so any text that is not empty begins with one.
    std::string text;                // the tail text; count and CR added
};

// The lengths are set around the limit of 126. " /c " takes 4 bytes, so 4 + 60 + 1 + 61 and 4 +
// 122 both give exactly 126, and 4 + 123 is one too many.
const std::string t60(60, 'a'), t61(61, 'b'), t59(59, 'a'), t122(122, 'c'), t123(123, 'c');

// In the row with "ccc" the text stands at 4 + 59 + 1 + 60 = 124. " ccc" would make it 128 and is
// left out. " d" would fit exactly, yet it is left out as well: the first entry that does not fit
// closes the tail, and shorter ones after it are not tried.
const tail_case tail_cases[] = {
    {"the example", {"command", "/c", "magview", "C:\\PIC\\GIRL.MAG"},
     " /c magview C:\\PIC\\GIRL.MAG"},
    {"no tokens", {"command", "/c"}, " /c"},
    {"one empty argument", {"command", "/c", ""}, " /c"},
    {"an empty argument ends the text", {"command", "/c", "view", "", "after"}, " /c view"},
    {"an empty entry 1 leaves nothing", {"command", ""}, ""},
    {"126 bytes exactly", {"command", "/c", t60, t61}, " /c " + t60 + " " + t61},
    {"the entry that would pass 126 ends it, with all after it",
     {"command", "/c", t59, t60, "ccc", "d"}, " /c " + t59 + " " + t60},
    {"a token of 122 fills 126", {"command", "/c", t122}, " /c " + t122},
    {"a token of 123 would pass it", {"command", "/c", t123, "x"}, " /c"},
    {"blanks and tabs inside a token are kept", {"command", "/c", "a b\tc"}, " /c a b\tc"},
};

class start_tail_table : public platform_table<tail_case> {
protected:
    u8 status = 0;
};

TEST_P(start_tail_table, count_text_and_carriage_return)
{
    const tail_case &c = GetParam();
    // The name given below has a directory and an extension, so one probe finds it and no PATH
    // plays a part in these rows.
    fake_add_file("C:\\COMMAND.COM", "x");
    auto list = entries(c.args);
    ASSERT_EQ(start_program(mode_child, "C:\\COMMAND.COM", list.data(), &status), start_ok) << c.what;
    ASSERT_EQ(fake().starts.size(), 1u);
    // The count covers the text without the carriage return: " /c" gives 3. At its longest the
    // tail is 1 + 126 + 1 = 128 bytes.
    std::string want = std::string(1, (char)c.text.size()) + c.text + "\r";
    EXPECT_EQ(shown(fake().starts[0].tail), shown(want)) << c.what;
    EXPECT_EQ(fake().starts[0].mode, mode_child);
}

INSTANTIATE_TEST_SUITE_P(tails, start_tail_table, ::testing::ValuesIn(tail_cases),
                         named(tail_cases));

// An environment of total bytes: its strings and the closing empty one.
void environment_of(size_t total)
{
    // The first string takes 22 bytes and a terminator, 23 in all; "X=" takes 2, its terminator 1
    // and the closing empty string 1. That makes the 27 taken off here: for 8191 there are 8164
    // letters. A total below 27 would wrap around, as size_t has no sign.
    fake().env = {"COMSPEC=C:\\COMMAND.COM", "X=" + std::string(total - 27, 'x')};
    // Checks the sum above against the program's own measure, since the two tests below stand or
    // fall by a single byte.
    ASSERT_EQ(sys_environment_size(), total);
}

TEST_F(program_start, an_environment_below_8192_bytes_is_passed)
{
    fake_add_file("C:\\COMMAND.COM", "x");
    // The largest size that still passes; one byte more is refused in the next test.
    environment_of(8191);
    auto list = entries({"command", "/c"});
    EXPECT_EQ(start_program(mode_child, "C:\\COMMAND.COM", list.data(), &status), start_ok);
}

TEST_F(program_start, an_environment_of_8192_bytes_is_too_large)
{
    fake_add_file("C:\\COMMAND.COM", "x");
    environment_of(8192);
    auto list = entries({"command", "/c"});
    // The program file exists, so the size of the environment is the only thing left to refuse.
    EXPECT_EQ(start_program(mode_child, "C:\\COMMAND.COM", list.data(), &status), error_nomem);
    EXPECT_TRUE(fake().starts.empty());
}

TEST_F(program_start, an_overlay_start_leaves_the_program)
{
    fake_add_file("C:\\COMMAND.COM", "x");
    auto list = entries({"command", "/c", "view"});
    // An overlay replaces its caller, so a successful start has no return value to check. The fake
    // throws instead, which gives control back to the test.
    EXPECT_THROW(start_program(mode_overlay, "C:\\COMMAND.COM", list.data(), &status), fake_overlay_exit);
    ASSERT_EQ(fake().starts.size(), 1u);
    EXPECT_EQ(fake().starts[0].mode, mode_overlay);
    // The count 8 is the length of " /c view". The blank after \x08 also ends the hex escape.
    EXPECT_EQ(fake().starts[0].tail, "\x08 /c view\r");
}

TEST_F(program_start, another_mode_is_an_invalid_argument)
{
    fake_add_file("C:\\COMMAND.COM", "x");
    auto list = entries({"command", "/c"});
    EXPECT_EQ(start_program(2, "C:\\COMMAND.COM", list.data(), &status), error_inval);
    EXPECT_TRUE(fake().starts.empty());
    // No probe was made although the file is there: the mode is checked before the search begins.
    EXPECT_TRUE(fake().probes.empty());
}

TEST_F(program_start, buffered_output_goes_out_before_the_start)
{
    fake_add_file("C:\\COMMAND.COM", "x");
    out_text(handle_stdout, "before");   // stdout is a file: buffered
    // Still empty, which proves the text is waiting in the buffer; without this the order checked
    // below would show nothing.
    EXPECT_EQ(fake().out, "");
    auto list = entries({"command", "/c"});
    ASSERT_EQ(start_program(mode_child, "C:\\COMMAND.COM", list.data(), &status), start_ok);
    // If the order were reversed, a child writing to the same file would get its output in ahead
    // of "before".
    EXPECT_EQ(fake().events, (std::vector<std::string>{"out", "exec"}));
    EXPECT_EQ(fake().out, "before");
}

TEST_F(program_start, the_child_status_and_the_system_refusal_come_back)
{
    fake_add_file("C:\\COMMAND.COM", "x");
    // The two lists go together by position: the first start ends with status 5 and no error, the
    // second is refused by the system with error_noexec.
    fake().start_results = {5, -1};
    fake().start_errors = {start_ok, error_noexec};
    auto list = entries({"command", "/c"});
    // The return value tells only whether the start worked. A child that ends with 5 still counts
    // as start_ok, and its 5 comes back through status.
    EXPECT_EQ(start_program(mode_child, "C:\\COMMAND.COM", list.data(), &status), start_ok);
    EXPECT_EQ(status, 5);
    // The file is found as before, so this error comes from the start itself and is handed on
    // unchanged, not turned into error_noent.
    EXPECT_EQ(start_program(mode_child, "C:\\COMMAND.COM", list.data(), &status), error_noexec);
}

}  // namespace
