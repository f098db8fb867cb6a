// Starting command lines: the run errors, child and overlay starts through
// the driver, a failing start in the middle, and the final key wait.

#include "fixture.h"
#include "platform.h"
#include "run.h"

namespace {

class runner : public platform_test {};

const char *const program = "C:\\TOOLS\\VXM.COM";
const char *const comspec = "COMSPEC=C:\\DOS\\COMMAND.COM";

// The run errors, written here independently of the program's texts.
const std::string noent =
    "\x8bN\x93\xae\x83t\x83@\x83" "C\x83\x8b\x82\xdc\x82\xbd\x82\xcd\x83" "f\x83" "B\x83\x8c\x83N"
    "\x83g\x83\x8a\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1.";   // 起動ファイル...
const std::string nomem = "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1.";
const std::string inval = "\x88\xf8\x90\x94\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7.";
const std::string too_big =
    "\x88\xf8\x82\xab\x90\x94\x83\x8a\x83X\x83g\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7.";
const std::string noexec =
    "\x8e\xc0\x8ds\x89\xc2\x94\\\x8c`\x8e\xae\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1.";

// A line end, then 何かキーを押して下さい. and no line end after it.
const std::string key_prompt =
    "\r\n\x89\xbd\x82\xa9\x83L\x81[\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2.";

struct error_case {
    const char *what;
    int code;
    std::string message;
};

const error_case error_cases[] = {
    {"no such file", error_noent, noent},
    {"no memory", error_nomem, nomem},
    {"invalid argument", error_inval, inval},
    {"too big", error_2big, too_big},
    {"not a program", error_noexec, noexec},
    {"another error", error_other, "Unknown error"},
    {"a code past the others", error_other + 1, "Unknown error"},
};

class run_error_table : public platform_table<error_case> {};

TEST_P(run_error_table, a_failed_start_is_reported_and_gives_1)
{
    const error_case &c = GetParam();
    fake().env = {comspec};
    fake_add_file("C:\\DOS\\COMMAND.COM", "x");
    fake().start_results = {-1};
    fake().start_errors = {c.code};
    const char *list[arg_list_size] = {nullptr, nullptr, "view", nullptr};
    pick_interpreter();

    EXPECT_EQ(run_command(list), 1);
    EXPECT_EQ(shown(fake().err), shown(c.message));   // no line end
    EXPECT_EQ(fake().out, "");
}

INSTANTIATE_TEST_SUITE_P(codes, run_error_table, ::testing::ValuesIn(error_cases),
                         named(error_cases));

TEST_F(runner, a_child_status_is_no_failure)
{
    fake().env = {comspec};
    fake_add_file("C:\\DOS\\COMMAND.COM", "x");
    fake().start_results = {1, 255, 0};
    launch_state.run_mode = mode_child;
    const char *list[arg_list_size] = {nullptr, nullptr, "view", nullptr};
    pick_interpreter();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run_command(list), 0);
    EXPECT_EQ(fake().starts.size(), 3u);
    EXPECT_EQ(fake().err, "");
    // Entries 0 and 1 were filled for the start.
    EXPECT_STREQ(list[0], "C:\\DOS\\COMMAND.COM");
    EXPECT_STREQ(list[1], "/c");
}

TEST_F(runner, the_run_mode_picks_overlay_or_child)
{
    fake().env = {comspec};
    fake_add_file("C:\\DOS\\COMMAND.COM", "x");
    const char *list[arg_list_size] = {nullptr, nullptr, nullptr};
    pick_interpreter();
    launch_state.run_mode = 7;   // anything but 1 is a child
    EXPECT_EQ(run_command(list), 0);
    launch_state.run_mode = mode_overlay;
    EXPECT_THROW(run_command(list), fake_overlay_exit);
    ASSERT_EQ(fake().starts.size(), 2u);
    EXPECT_EQ(fake().starts[0].mode, mode_child);
    EXPECT_EQ(fake().starts[1].mode, mode_overlay);
}

// Through the driver, as DOS starts the launcher.
int run_driver(const std::string &config, std::vector<std::string> args = {"PIC.MAG"})
{
    fake().env = {comspec, "PATH=C:\\DOS"};
    fake().cwd[3] = "\\WORK";
    fake_add_file("C:\\WORK\\VXM.cfg", config);
    fake_add_file("C:\\DOS\\COMMAND.COM", "x");
    args.insert(args.begin(), program);
    return fake_run(args);
}

std::vector<std::string> tails()
{
    std::vector<std::string> r;
    for (auto &s : fake().starts)
        r.push_back(s.tail.substr(1, s.tail.size() - 2));
    return r;
}

TEST_F(runner, one_command_line_is_an_overlay_whose_status_is_the_launchers)
{
    fake().overlay_status = 9;
    EXPECT_EQ(run_driver("-W\n*.MAG  view $a\n*.* other\n"), 9);
    ASSERT_EQ(fake().starts.size(), 1u);
    EXPECT_EQ(fake().starts[0].mode, mode_overlay);
    EXPECT_EQ(fake().starts[0].path, "C:\\DOS\\COMMAND.COM");
    EXPECT_EQ(tails(), (std::vector<std::string>{" /c view PIC.MAG"}));
    // No key wait after an overlay.
    EXPECT_EQ(fake().out, "");
    EXPECT_EQ(fake().polls, 0);
}

TEST_F(runner, further_lines_run_as_children_in_order_with_their_statuses_ignored)
{
    fake().start_results = {0, 1, 3};
    EXPECT_EQ(run_driver("*.MAG  one $a\n  two\n\tthree $f\n*.* other\n"), 0);
    EXPECT_EQ(tails(), (std::vector<std::string>{" /c one PIC.MAG", " /c two", " /c three PIC"}));
    for (auto &s : fake().starts)
        EXPECT_EQ(s.mode, mode_child);
    EXPECT_EQ(fake().out, "");
    EXPECT_EQ(fake().err, "");
}

TEST_F(runner, the_second_of_three_failing_stops_the_run_without_a_key_wait)
{
    fake().start_results = {0, -1, 0};
    fake().start_errors = {start_ok, error_noexec, start_ok};
    fake().keys = {'x'};
    EXPECT_EQ(run_driver("-W\n*.MAG  one\n  two\n  three\n"), 1);
    EXPECT_EQ(tails(), (std::vector<std::string>{" /c one", " /c two"}));
    EXPECT_EQ(shown(fake().err), shown(noexec));
    EXPECT_EQ(fake().out, "");
    EXPECT_EQ(fake().polls, 0);
}

TEST_F(runner, a_first_line_that_cannot_start_stops_at_once)
{
    fake().env = {"COMSPEC=", "PATH=C:\\DOS"};
    fake().cwd[3] = "\\WORK";
    fake_add_file("C:\\WORK\\VXM.cfg", "*.MAG  one\n  two\n");
    fake_add_file("C:\\DOS\\COMMAND.COM", "x");
    EXPECT_EQ(fake_run({program, "PIC.MAG"}), 1);
    EXPECT_TRUE(fake().starts.empty());   // "command" is not tried instead
    EXPECT_TRUE(fake().probes.empty());
    EXPECT_EQ(shown(fake().err), shown(noent));
}

TEST_F(runner, the_key_wait_follows_the_children)
{
    fake().later_keys = {{3, 'k'}};
    EXPECT_EQ(run_driver("-W\n*.MAG  one\n  two\n"), 0);
    EXPECT_EQ(fake().starts.size(), 2u);
    EXPECT_EQ(shown(fake().out), shown(key_prompt));
    EXPECT_EQ(fake().events, (std::vector<std::string>{"batch", "exec", "exec", "out", "key"}));
}

// The key wait alone.
TEST_F(runner, keys_before_the_prompt_are_thrown_away_and_do_not_end_the_wait)
{
    fake().keys = {'a', 'b'};           // waiting before the prompt
    fake().later_keys = {{10, 'k'}};    // pressed during the wait
    wait_for_key();
    EXPECT_EQ(fake().keys_read, 2);
    EXPECT_EQ(fake().later_read, 1);
    EXPECT_GE(fake().polls, 10);
    EXPECT_EQ(fake().events, (std::vector<std::string>{"key", "key", "out", "key"}));
    EXPECT_EQ(shown(fake().out), shown(key_prompt));
}

TEST_F(runner, the_wait_takes_the_second_code_and_later_keys_too)
{
    fake().later_keys = {{4, 0}, {4, 0x3B}, {5, 'z'}, {50, 'q'}};
    wait_for_key();
    // The key, its second code and the key typed right after are gone;
    // the one much later is not.
    EXPECT_EQ(fake().later_read, 3);
    EXPECT_EQ(fake().events, (std::vector<std::string>{"out", "key", "key", "key"}));
}

TEST_F(runner, the_prompt_goes_out_before_the_wait_on_a_buffered_stdout)
{
    fake().later_keys = {{2, 'k'}};
    out_text(handle_stdout, "listing\n");
    wait_for_key();
    EXPECT_EQ(shown(fake().out), shown("listing\r\n" + key_prompt));
    EXPECT_EQ(fake().events.front(), "out");
}

}  // namespace
