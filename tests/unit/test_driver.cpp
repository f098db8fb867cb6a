// The driver as DOS starts it, in test mode and on its early exits.

#include "fixture.h"

namespace {

class driver : public platform_test {};

const std::string &overlay = msg::mode_overlay;
const std::string &child = msg::mode_child;
const char *const program = "C:\\TOOLS\\VXM.EXE";

// Gives w0 w1 w2 and so on, with single blanks between and none at the end, so it serves both as
// configuration text and as expected output.
std::string words(int count)
{
    std::string r;
    for (int i = 0; i < count; ++i)
        r += (i ? " w" : "w") + std::to_string(i);
    return r;
}

// Stands for no configuration file at all.
const std::string absent("\0absent", 7);

struct run_case {
    const char *what;
    // An empty string is an existing file without content, which is not the same as absent.
    std::string config;  // C:\WORK\VXM.cfg, or absent
    std::vector<std::string> args;
    std::string out, err;
    int status;
};

// The listing writes a blank behind each argument, so an empty argument shows as one more blank
// before the line end. One command line gives the overlay heading; any further indented line gives
// the child heading. A configuration is split into two literals behind \x40 because the b that
// follows would otherwise be read as another hexadecimal digit.
const run_case run_cases[] = {
    {"the typical run", "*.MAG  magview $a\n", {"-t", "PIC.MAG"},
     overlay + "magview PIC.MAG \r\n", "", 0},
    {"crlf config", "*.TXT x\r\n*.MAG  magview $a\r\n", {"-t", "PIC.MAG"},
     overlay + "magview PIC.MAG \r\n", "", 0},
    {"indented lines run as children", "*.MAG  a $f\n  b $e\n\tc\n*.* d\n  e\n",
     {"-t", "PIC.MAG"}, child + "a PIC \r\nb .MAG \r\nc \r\n", "", 0},
    {"the entry ends at a pattern line", "*.MAG a\n*.MAG b\n", {"-t", "PIC.MAG"},
     overlay + "a \r\n", "", 0},
    {"the entry ends at an empty line", "*.MAG a\n\n  b\n", {"-t", "PIC.MAG"},
     overlay + "a \r\n", "", 0},
    {"the entry ends at a -W line", "*.MAG a\n-W\n  b\n", {"-t", "PIC.MAG"},
     overlay + "a \r\n", "", 0},
    {"a comment leaves an empty argument", "*.MAG view $a ; note\n", {"-t", "PIC.MAG"},
     overlay + "view PIC.MAG  \r\n", "", 0},
    {"a blank-only indented line", "*.MAG a\n   \n", {"-t", "PIC.MAG"},
     child + "a \r\n \r\n", "", 0},
    {"an indented comment line", "*.MAG a\n  ; only a note\n", {"-t", "PIC.MAG"},
     child + "a \r\n \r\n", "", 0},
    {"nothing behind the pattern", "*.MAG\n  b\n", {"-t", "PIC.MAG"},
     child + " \r\nb \r\n", "", 0},
    {"the pattern ends the file", "*.MAG", {"-t", "PIC.MAG"}, overlay + "\r\n", "", 0},
    {"a full path", "*.MAG v $d$p$f$e $a\n", {"-t", "C:\\PIC\\GIRL.MAG"},
     overlay + "v C:\\PIC\\GIRL.MAG C:\\PIC\\GIRL.MAG \r\n", "", 0},
    {"17 tokens", "*.MAG " + words(17) + "\n", {"-t", "PIC.MAG"},
     overlay + words(17) + " \r\n", "", 0},
    {"18 tokens are cut after 17", "*.MAG " + words(18) + "\n  next\n", {"-t", "PIC.MAG"},
     child + words(17) + " \r\nnext \r\n", "", 0},
    // A full-width space is not indentation, and behind a blank it ends
    // the command line as an empty token.
    {"a line beginning with a full-width space", "*.MAG a\n\x81\x40" "b\n",
     {"-t", "PIC.MAG"}, overlay + "a \r\n", "", 0},
    {"a full-width space behind a blank", "*.MAG a \x81\x40" "b c\n", {"-t", "PIC.MAG"},
     overlay + "a  \r\n", "", 0},
    {"a full-width space behind a token", "*.MAG a\x81\x40" "b c\n", {"-t", "PIC.MAG"},
     overlay + "a b c \r\n", "", 0},
    // A token that cannot be entered ends its line: what follows the cut
    // never becomes a command line of its own.
    {"blanks behind a token that cannot be read are dropped with the line",
     "*.MAG a " + std::string(126, 'X') + " next\n", {"-t", "PIC.MAG"}, overlay + "a \r\n", "",
     0},
    {"a first token of 128 bytes, then blanks: the line is dropped",
     "*.MAG " + std::string(128, 'X') + " next\n  second\n", {"-t", "PIC.MAG"},
     child + "\r\nsecond \r\n", "", 0},
    {"on an indented line the rest behind the cut is dropped too",
     "*.MAG a\n  b " + std::string(130, 'X') + " c\n  d\n", {"-t", "PIC.MAG"},
     child + "a \r\nb \r\nd \r\n", "", 0},
    {"an 18th token ends the line before a blank",
     "*.MAG a b c d e f g h i j k l m n o p q r  s\n", {"-t", "PIC.MAG"},
     overlay + "a b c d e f g h i j k l m n o p q \r\n", "", 0},
    {"an expansion that does not fit ends the line before a blank",
     "*.MAG " + std::string(120, 'p') + " $a$a  rest\n", {"-t", "PIC.MAG"},
     overlay + std::string(120, 'p') + " \r\n", "", 0},
    // Any number of blanks indents: the count does not wrap to 0.
    {"65,536 blanks indent a further command line",
     "*.MAG a\n" + std::string(65536, ' ') + "b\n", {"-t", "PIC.MAG"},
     child + "a \r\nb \r\n", "", 0},
    {"65,537 blanks of tabs and spaces indent too",
     "*.MAG a\n" + std::string(65536, '\t') + " b\n", {"-t", "PIC.MAG"},
     child + "a \r\nb \r\n", "", 0},
    // A pattern that begins with a zero byte matches no name.
    {"a pattern line that begins with a zero byte is passed over",
     std::string("\0*.MAG junk\n*.MAG good\n", 23), {"-t", "PIC.MAG"}, overlay + "good \r\n",
     "", 0},
    {"a zero byte alone as the pattern is passed over",
     std::string("\0 junk\n", 7), {"-t", "PIC.MAG"}, "", msg::no_entry("PIC.MAG"), 1},
    {"no match", "*.TXT v\n  w\n", {"-t", "PIC.MAG"}, "", msg::no_entry("PIC.MAG"), 1},
    {"no match in an empty file", "", {"PIC.MAG"}, "", msg::no_entry("PIC.MAG"), 1},
    {"no match and a -W line", "-W\n*.TXT v\n", {"-t", "PIC.MAG"}, "",
     msg::no_entry("PIC.MAG"), 1},
    {"a pattern cut by the end of the file", "*.TXT v\nX\x82", {"-t", "PIC.MAG"}, "",
     msg::bad_character + msg::no_entry("PIC.MAG"), 1},
    {"a missing config", absent, {"-t", "PIC.MAG"}, "",
     msg::config_missing("C:\\TOOLS\\VXM.cfg"), 1},
    {"a missing -f config", "*.MAG a\n", {"-fMY.CNF", "-t", "PIC.MAG"}, "",
     msg::config_missing("C:\\TOOLS\\MY.CNF"), 1},
    {"no file name", "*.MAG a\n", {"-t"}, "", msg::no_file_name, 1},
    {"no config name", "*.MAG a\n", {"-t", "-f"}, "", msg::no_config_name, 1},
    {"help with a file name", absent, {"-h", "PIC.MAG"},
     msg::usage("VXM") + msg::option_help, "", 0},
};

class run_table : public platform_table<run_case> {};

TEST_P(run_table, writes_and_exits)
{
    const run_case &c = GetParam();
    // Index 3 is drive C, counted from 1 for A. The working directory differs from the program's,
    // so the rows show where a file was found: VXM.cfg is read from C:\WORK, while the messages
    // about a missing file name C:\TOOLS.
    fake().cwd[3] = "\\WORK";
    if (c.config != absent)
        fake_add_file("C:\\WORK\\VXM.cfg", c.config);
    // The program path comes first, as argument 0, and the row's arguments follow it.
    std::vector<std::string> args = {program};
    args.insert(args.end(), c.args.begin(), c.args.end());

    int status = fake_run(args);
    std::string err = fake().err;
    // Picks out the help row by its expected output. rfind with position 0 can match at the very
    // start alone, so it works as a prefix test.
    if (c.status == 0 && c.err.empty() && c.out.rfind("Usage", 0) == 0) {
        // The banner comes first; its notice is free text.
        ASSERT_EQ(err.rfind(msg::banner_head, 0), 0u) << c.what;
        // Drops the banner line so that the rest can be compared with the row's empty err. Without
        // a newline find returns npos, npos + 1 wraps to 0, nothing is erased, and the comparison
        // below reports it.
        err.erase(0, err.find('\n') + 1);
    }
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(shown(fake().out), shown(c.out)) << c.what;
    EXPECT_EQ(shown(err), shown(c.err)) << c.what;
    // Every row either runs with -t or stops early, so no program may have been started.
    EXPECT_TRUE(fake().starts.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(runs, run_table, ::testing::ValuesIn(run_cases),
                         named(run_cases));

TEST_F(driver, no_arguments_give_banner_and_usage)
{
    EXPECT_EQ(fake_run({program}), 0);
    // The usage goes to standard output and the banner to standard error; the two are captured
    // apart.
    EXPECT_EQ(fake().out, msg::usage("VXM"));
    EXPECT_EQ(fake().err.rfind(msg::banner_head, 0), 0u);
}

TEST_F(driver, no_arguments_and_no_program_path_name_vxm)
{
    EXPECT_EQ(fake_run({""}), 0);
    // Without a path there is no file name to take, and the usage falls back to the lower-case
    // vxm; with one it shows VXM from VXM.EXE.
    EXPECT_EQ(fake().out, msg::usage("vxm"));
}

TEST_F(driver, help_alone_shows_the_parser_message_then_the_help)
{
    EXPECT_EQ(fake_run({program, "-h"}), 0);
    const std::string &err = fake().err;
    ASSERT_EQ(err.rfind(msg::no_file_name, 0), 0u) << shown(err);
    // The banner must begin exactly where the parser's message ends, with nothing between them.
    EXPECT_EQ(err.find(msg::banner_head), msg::no_file_name.size());
    EXPECT_EQ(fake().out,
              msg::usage("VXM") + msg::option_help);
}

TEST_F(driver, help_with_a_missing_config_name_still_helps)
{
    EXPECT_EQ(fake_run({program, "-h", "-f"}), 0);
    // The failed -f does not suppress the help or change the status of 0; its message merely comes
    // first.
    EXPECT_EQ(fake().err.rfind(msg::no_config_name, 0), 0u) << shown(fake().err);
    EXPECT_EQ(fake().out.rfind(msg::usage("VXM"), 0), 0u);
}

TEST_F(driver, comspec_does_not_change_the_listing)
{
    // Names an interpreter that this test does not create. In test mode nothing is started, so the
    // listing must come out as it would without the variable.
    fake().env = {"COMSPEC=A:\\COMMAND.COM"};
    fake_add_file("C:\\VXM.cfg", "*.MAG a $f\n");
    EXPECT_EQ(fake_run({program, "-t", "PIC.MAG"}), 0);
    EXPECT_EQ(fake().out, overlay + "a PIC \r\n");
}

TEST_F(driver, the_wait_line_comes_after_the_whole_listing)
{
    fake().cwd[3] = "\\WORK";
    fake_add_file("C:\\WORK\\VXM.cfg", "-W\n*.MAG a $f\n  b\n\tc $e\n");
    fake().polls_before_keys = 1;
    // Supplies the key for the wait that the -W line asks for.
    fake().keys = {'x'};
    EXPECT_EQ(fake_run({program, "-t", "PIC.MAG"}), 0);
    std::string listing = child + "a PIC \r\nb \r\nc .MAG \r\n";
    // Compares just the front of the output, as long as the listing, because the text of the wait
    // may follow. A wait line written too early would shift the listing and fail here.
    EXPECT_EQ(shown(fake().out.substr(0, listing.size())), shown(listing));
    EXPECT_EQ(fake().err, "");
}

TEST_F(driver, a_run_leaves_no_state_for_the_next)
{
    fake().cwd[3] = "\\WORK";
    fake_add_file("C:\\WORK\\VXM.cfg", "*.MAG a\n  b\n*.TXT c\n");
    EXPECT_EQ(fake_run({program, "-t", "PIC.MAG"}), 0);
    EXPECT_EQ(fake().out, child + "a \r\nb \r\n");
    // Resets the fake platform between the runs, so the directory and the configuration are set up
    // again. What could still leak is state in the driver itself: the first run lists two
    // children, the second a single overlay, and a leftover mode or command line would show in the
    // output.
    fake_reset();
    fake().cwd[3] = "\\WORK";
    fake_add_file("C:\\WORK\\VXM.cfg", "*.MAG a\n  b\n*.TXT c\n");
    EXPECT_EQ(fake_run({program, "-t", "X.TXT"}), 0);
    EXPECT_EQ(fake().out, overlay + "c \r\n");
}

// Each run is a fresh process: the interpreter that COMSPEC named, the
// settings and buffered output of one run are gone in the next.
TEST_F(driver, each_run_starts_as_a_fresh_process)
{
    fake().cwd[3] = "\\WORK";
    fake_add_file("C:\\WORK\\VXM.cfg", "*.MAG a\n  b\n*.TXT c\n");
    fake_add_file("C:\\DOS\\SHELL.COM", "");
    // Two interpreters with different paths, so that the recorded start tells which one was
    // chosen.
    fake_add_file("C:\\WORK\\COMMAND.COM", "");
    fake().env = {"COMSPEC=C:\\DOS\\SHELL.COM"};
    EXPECT_EQ(fake_run({program, "PIC.MAG"}), 0);
    // Two command lines make two starts. The assertion also guards the index into starts below.
    ASSERT_EQ(fake().starts.size(), 2u);
    EXPECT_EQ(fake().starts[0].path, "C:\\DOS\\SHELL.COM");

    // There is no fake_reset here: the files and the directory stay, and just the environment and
    // the records of the first run are cleared. An interpreter path remembered from COMSPEC would
    // therefore show up in the last run.
    fake().env.clear();
    fake().starts.clear();
    fake().out.clear();
    EXPECT_EQ(fake_run({program, "-t", "X.TXT"}), 0);
    EXPECT_EQ(fake().out, overlay + "c \r\n");
    EXPECT_EQ(fake_run({program, "X.TXT"}), 0);
    // One start for two runs, since the run with -t adds none. With COMSPEC gone, the interpreter
    // is the COMMAND.COM in the working directory.
    ASSERT_EQ(fake().starts.size(), 1u);
    EXPECT_EQ(fake().starts[0].path, "C:\\WORK\\COMMAND.COM");
    // The matching entry has a single command line, so it is started as an overlay, in agreement
    // with the heading that -t printed.
    EXPECT_EQ(fake().starts[0].mode, mode_overlay);
}

}  // namespace
