// Starting command lines: the run errors, child and overlay starts through
// the driver, a failing start in the middle, and the final key wait.

#include "fixture.h"
#include "platform.h"
#include "run.h"

namespace {

class runner : public platform_test {};

const char *const program = "C:\\TOOLS\\VXM.COM";
const char *const comspec = "COMSPEC=C:\\DOS\\COMMAND.COM";

class run_error_table : public platform_table<start_error_case> {};

TEST_P(run_error_table, a_failed_start_is_reported_and_gives_1)
{
    const start_error_case &c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(codes, run_error_table, ::testing::ValuesIn(start_error_cases),
                         named(start_error_cases));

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

// A child's own status, whatever it is, lets the next line run; from the
// resident part and with the whole launcher (a platform that cannot take
// over runs the batch in place) alike.
TEST_F(runner, a_child_status_is_no_failure)
{
    for (bool in_place : {false, true}) {
        fake_reset();
        fake().batch_refused = in_place;
        fake().start_results = {1, 255, 0};
        EXPECT_EQ(run_driver("*.MAG  one\n  two\n  three\n"), 0) << in_place;
        EXPECT_EQ(fake().starts.size(), 3u) << in_place;
        EXPECT_EQ(fake().err, "") << in_place;
        // Each line goes to the interpreter, with "/c" first in its tail.
        for (auto &s : fake().starts)
            EXPECT_EQ(s.path, "C:\\DOS\\COMMAND.COM") << in_place;
        EXPECT_EQ(tails(), (std::vector<std::string>{" /c one", " /c two", " /c three"}))
            << in_place;
    }
}

// The line after the first command line picks the mode: none indented is
// an overlay, an indented one makes every line a child.
TEST_F(runner, the_run_mode_picks_overlay_or_child)
{
    const std::string config = "*.MAG  view $a\n*.PI  one $a\n  two\n";
    run_driver(config, {"PIC.MAG"});
    ASSERT_EQ(fake().starts.size(), 1u);
    EXPECT_EQ(fake().starts[0].mode, mode_overlay);
    fake_reset();
    EXPECT_EQ(run_driver(config, {"PIC.PI"}), 0);
    ASSERT_EQ(fake().starts.size(), 2u);
    EXPECT_EQ(fake().starts[0].mode, mode_child);
    EXPECT_EQ(fake().starts[1].mode, mode_child);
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
    EXPECT_EQ(shown(fake().err), shown(msg::noexec));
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
    EXPECT_EQ(shown(fake().err), shown(msg::noent));
}

TEST_F(runner, the_key_wait_follows_the_children)
{
    fake().later_keys = {{3, 'k'}};
    EXPECT_EQ(run_driver("-W\n*.MAG  one\n  two\n"), 0);
    EXPECT_EQ(fake().starts.size(), 2u);
    EXPECT_EQ(shown(fake().out), shown(msg::key_prompt));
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
    EXPECT_EQ(shown(fake().out), shown(msg::key_prompt));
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
    EXPECT_EQ(shown(fake().out), shown("listing\r\n" + msg::key_prompt));
    EXPECT_EQ(fake().events.front(), "out");
}

}  // namespace
