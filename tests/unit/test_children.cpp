// Child mode: all command lines gathered into one batch that the platform
// starts, a batch that overflows, the held bad character message, and
// every line's start, message and status as before.

#include <algorithm>

#include "fixture.h"
#include "platform.h"
#include "run.h"
#include "row_names.h"

namespace {

class children : public platform_test {};

const char *const program = "C:\\TOOLS\\VXM.COM";
int run(const std::string &config, std::vector<std::string> env = {"COMSPEC=C:\\DOS\\COMMAND.COM"})
{
    fake().env = env;
    fake().cwd[3] = "\\WORK";
    fake_add_file("C:\\WORK\\VXM.cfg", config);
    fake_add_file("C:\\DOS\\COMMAND.COM", "x");
    return fake_run({program, "PIC.MAG"});
}

std::string tail(const std::string &text) { return std::string(1, (char)text.size()) + text + "\r"; }

std::vector<std::string> tails()
{
    std::vector<std::string> r;
    for (auto &s : fake().starts)
        r.push_back(s.tail.substr(1, s.tail.size() - 2));
    return r;
}

TEST_F(children, every_line_goes_into_one_batch_with_its_tail)
{
    fake().later_keys = {{3, 'k'}};
    EXPECT_EQ(run("-W\n*.MAG  one $a\n  two\n\tthree $f ; note\n*.* other\n"), 0);
    ASSERT_EQ(fake().batches, 1);
    EXPECT_EQ(fake().batch_path, "C:\\DOS\\COMMAND.COM");
    using line = std::pair<int, std::string>;
    EXPECT_EQ(fake().batch_lines, (std::vector<line>{{0, tail(" /c one PIC.MAG")},
                                                     {0, tail(" /c two")},
                                                     {0, tail(" /c three PIC")}}));
    EXPECT_TRUE(fake().batch_wait);
    EXPECT_EQ(shown(fake().out), shown(msg::key_prompt));
    EXPECT_EQ(tails(), (std::vector<std::string>{" /c one PIC.MAG", " /c two", " /c three PIC"}));
    for (auto &s : fake().starts) {
        EXPECT_EQ(s.mode, mode_child);
        EXPECT_EQ(s.path, "C:\\DOS\\COMMAND.COM");
    }
}

TEST_F(children, the_interpreter_is_searched_for_once)
{
    fake_add_file("C:\\BIN\\COMMAND.COM", "x");
    EXPECT_EQ(run("*.MAG  one\n  two\n  three\n", {"PATH=C:\\NONE;C:\\BIN"}), 0);
    EXPECT_EQ(fake().batch_path, "C:\\BIN\\COMMAND.COM");
    // The current directory and each PATH directory, as far as the find,
    // once: no name is asked about twice.
    auto probes = fake().probes;
    EXPECT_EQ(probes.size(), 8u);
    std::sort(probes.begin(), probes.end());
    EXPECT_EQ(std::unique(probes.begin(), probes.end()), probes.end());
    EXPECT_EQ(fake().starts.size(), 3u);
}

TEST_F(children, no_interpreter_stops_before_any_batch)
{
    EXPECT_EQ(run("*.MAG  one\n  two\n", {"COMSPEC=C:\\DOS\\NONE.COM"}), 1);
    EXPECT_EQ(fake().batches, 0);
    EXPECT_TRUE(fake().starts.empty());
    EXPECT_EQ(shown(fake().err), shown(msg::noent));
}

// No room above the launcher for the batch: the no-memory message before
// any line starts.
TEST_F(children, no_room_for_the_batch_stops_before_any_line)
{
    fake().batch_area_fails = true;
    EXPECT_EQ(run("*.MAG  one\n  two\n"), 1);
    EXPECT_EQ(fake().batches, 0);
    EXPECT_TRUE(fake().starts.empty());
    EXPECT_EQ(shown(fake().err), shown(msg::nomem));
}

// A lead byte as the last byte of the file: the message is held with its
// line and written between the start before it and its own.
TEST_F(children, the_bad_character_message_is_written_just_before_its_line)
{
    EXPECT_EQ(run("*.MAG  one\n  two x \x82"), 0);
    using line = std::pair<int, std::string>;
    EXPECT_EQ(fake().batch_lines, (std::vector<line>{{0, tail(" /c one")}, {1, tail(" /c two x")}}));
    EXPECT_EQ(shown(fake().err), shown(msg::bad_character));
    EXPECT_EQ(fake().events, (std::vector<std::string>{"batch", "exec", "err", "exec"}));
}

TEST_F(children, a_failed_start_ends_the_batch_with_1_and_no_key_wait)
{
    fake().start_results = {0, -1, 0};
    fake().keys = {'x'};
    EXPECT_EQ(run("-W\n*.MAG  one\n  two\n  three\n"), 1);
    EXPECT_EQ(tails(), (std::vector<std::string>{" /c one", " /c two"}));
    EXPECT_EQ(shown(fake().err), shown(msg::noent));
    EXPECT_EQ(fake().out, "");
    EXPECT_EQ(fake().polls, 0);
}

// The platform may decline the batch: the launcher runs it itself.
TEST_F(children, a_declined_batch_runs_with_the_whole_launcher)
{
    fake().batch_refused = true;
    fake().later_keys = {{3, 'k'}};
    EXPECT_EQ(run("-W\n*.MAG  one\n  two x \x82"), 0);
    EXPECT_EQ(fake().batches, 1);
    EXPECT_EQ(tails(), (std::vector<std::string>{" /c one", " /c two x"}));
    EXPECT_EQ(shown(fake().err), shown(msg::bad_character));
    EXPECT_EQ(shown(fake().out), shown(msg::key_prompt));
    EXPECT_EQ(fake().events,
              (std::vector<std::string>{"batch", "exec", "err", "exec", "out", "key"}));
}

// Tail texts of n bytes (" /c " and one word), told apart by their number;
// the last one has last bytes.
std::vector<std::string> texts(int lines, int n, int last)
{
    std::vector<std::string> r;
    for (int i = 0; i < lines; ++i) {
        std::string word = std::to_string(i);
        word.resize((i + 1 < lines ? n : last) - 4, 'w');
        r.push_back(" /c " + word);
    }
    return r;
}

std::string entry(const std::vector<std::string> &texts)
{
    std::string r = "*.MAG ";
    for (auto &t : texts)
        r += " " + t.substr(4) + "\n ";
    r.pop_back();   // no indented line behind the last
    return r;
}

struct budget_case {
    const char *what;
    int lines, text, last;
    int batches;
};

// The batch holds the path (19 bytes with its terminator) and per line a
// flag, count byte, text and CR, 1,024 bytes in all: 15 lines of 64 bytes
// of text fill it exactly.
const budget_case budget_cases[] = {
    {"exactly full", 15, 64, 64, 1},
    {"one byte over", 15, 64, 65, 0},
    {"two lines", 2, 5, 5, 1},
    {"the rest of the entry after an overflow", 20, 64, 64, 0},
    {"the longest tails", 8, 126, 126, 0},
    {"seven of the longest tails", 7, 126, 126, 1},
};

class budget_table : public platform_table<budget_case> {};

TEST_P(budget_table, lines_that_overflow_run_with_the_whole_launcher_in_order)
{
    const budget_case &c = GetParam();
    std::vector<std::string> want = texts(c.lines, c.text, c.last);
    EXPECT_EQ(run(entry(want)), 0) << c.what;
    EXPECT_EQ(fake().batches, c.batches) << c.what;
    EXPECT_EQ(tails(), want) << c.what;
    for (auto &s : fake().starts)
        EXPECT_EQ(s.mode, mode_child) << c.what;
    EXPECT_EQ(fake().err, "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(sizes, budget_table, ::testing::ValuesIn(budget_cases),
                         named(budget_cases));

// The resident part writes the texts the batch carries: the launcher's
// own, by error code.
TEST_F(children, the_batch_carries_the_launchers_texts)
{
    EXPECT_EQ(run("*.MAG  one\n  two\n"), 0);
    std::string prompt = msg::key_prompt;
    prompt.erase(prompt.find('\r'), 1);   // the console's CR is the stream's
    std::vector<std::string> want = {msg::noent,  msg::nomem,         msg::inval,
                                     msg::too_big, msg::noexec,       msg::unknown_error,
                                     msg::bad_character, prompt};
    ASSERT_EQ(fake().batch_texts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(shown(fake().batch_texts[i]), shown(want[i])) << i;
}

// An entry that starts in the first read area and goes on far beyond it:
// each batch but the last runs while later lines wait unread in the
// area, which goes back before the batch; every line still starts, in
// order.
TEST_F(children, an_overflow_gives_the_read_area_back_and_reads_on)
{
    fake().read_area_bytes = 1024;
    std::string before;
    for (int i = 0; i < 40; ++i)
        before += "*.X" + std::to_string(i) + "  other\n";
    std::vector<std::string> want = texts(40, 64, 64);
    EXPECT_EQ(run(before + entry(want)), 0);
    EXPECT_EQ(tails(), want);
    for (auto &start : fake().starts)
        EXPECT_FALSE(start.area_held);
    EXPECT_EQ(fake().err, "");
}

// A failed second line: its message by error code, from the resident part
// and from the whole launcher alike, and no more lines.
class failure_table : public platform_table<start_error_case> {};

TEST_P(failure_table, a_failed_line_writes_its_message_either_way)
{
    const start_error_case &c = GetParam();
    for (bool resident : {true, false}) {
        fake_reset();
        fake().batch_refused = !resident;
        fake().start_results = {0, -1, 0};
        fake().start_errors = {start_ok, c.code, start_ok};
        EXPECT_EQ(run("*.MAG  one\n  two\n  three\n"), 1) << c.what;
        EXPECT_EQ(tails(), (std::vector<std::string>{" /c one", " /c two"})) << c.what;
        EXPECT_EQ(shown(fake().err), shown(c.message)) << c.what << resident;
    }
}

INSTANTIATE_TEST_SUITE_P(codes, failure_table, ::testing::ValuesIn(start_error_cases),
                         named(start_error_cases));

// COMSPEC names the interpreter relative to the current directory, and
// the first line leaves for the root ("cd \\"): every line still starts
// the interpreter found before the first, whether the lines fit one batch
// or not.
TEST_F(children, a_directory_change_leaves_the_interpreter_found_first)
{
    for (int lines : {3, 20}) {
        fake_reset();
        fake().env = {"COMSPEC=..\\SHELL.COM"};
        fake().cwd[3] = "\\WORK\\SUB";
        fake().start_cd = {{0, ""}};
        fake_add_file("C:\\WORK\\SUB\\VXM.cfg", entry(texts(lines, 64, 64)));
        fake_add_file("C:\\WORK\\SHELL.COM", "x");
        EXPECT_EQ(fake_run({program, "PIC.MAG"}), 0) << lines;
        EXPECT_EQ(tails(), texts(lines, 64, 64)) << lines;
        for (auto &s : fake().starts)
            EXPECT_EQ(s.path, "C:\\WORK\\SHELL.COM") << lines;
        EXPECT_EQ(fake().err, "") << lines;
    }
}

// A failed start in the lines run with the whole launcher, and in the
// lines read after them.
TEST_F(children, a_failed_start_after_an_overflow_ends_the_run)
{
    for (int failing : {3, 17}) {
        fake_reset();
        fake().start_results = std::vector<int>(20, 0);
        fake().start_results[failing] = -1;
        std::vector<std::string> want = texts(20, 64, 64);
        EXPECT_EQ(run("-W\n" + entry(want)), 1) << failing;
        want.resize(failing + 1);
        EXPECT_EQ(tails(), want) << failing;
        EXPECT_EQ(shown(fake().err), shown(msg::noent)) << failing;
        EXPECT_EQ(fake().polls, 0) << failing;
    }
}

}  // namespace
