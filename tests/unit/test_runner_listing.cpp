// Test mode of the runner: the listing, and the interpreter's name.

#include "fixture.h"
#include "platform.h"
#include "run.h"

namespace {

class listing : public platform_test {};

// The tokens go in behind the first two slots of the list; out is the whole listing, with its
// carriage return and line feed.
struct listing_case {
    std::vector<std::string> tokens;
    std::string out;
};

// One blank follows every token, the last one too, so an empty token still shows: "view",
// "PIC.MAG" and "" give two blanks before the line end.
const listing_case listing_cases[] = {
    {{"magview", "C:\\PIC\\GIRL.MAG"}, "magview C:\\PIC\\GIRL.MAG \r\n"},
    {{"view", "PIC.MAG", ""}, "view PIC.MAG  \r\n"},
    {{""}, " \r\n"},
    {{}, "\r\n"},
    {{"a\tb", "\x81\x41"}, "a\tb \x81\x41 \r\n"},
};

class listing_table : public platform_table<listing_case> {};

TEST_P(listing_table, writes_each_token_and_a_blank)
{
    const listing_case &c = GetParam();
    const char *guard = "GUARD";
    // The guards fill the two slots ahead of the tokens; the checks on list[0] and list[1] below
    // compare addresses, so a listing must leave both slots alone.
    const char *list[arg_list_size] = {guard, guard};
    for (size_t i = 0; i < c.tokens.size(); ++i)
        list[arg_first_token + i] = c.tokens[i].c_str();
    list[arg_first_token + c.tokens.size()] = nullptr;
    fake().env = {"COMSPEC=A:\\COMMAND.COM"};
    launch_state.test_mode = 1;

    EXPECT_EQ(run_command(list), 0);
    // The listing may still sit in the output buffer, so it is flushed before the comparison.
    out_flush();
    EXPECT_EQ(shown(fake().out), shown(c.out));
    EXPECT_EQ(list[0], guard);
    EXPECT_EQ(list[1], guard);
    EXPECT_TRUE(fake().starts.empty());
    EXPECT_EQ(fake().err, "");
}

INSTANTIATE_TEST_SUITE_P(lines, listing_table, ::testing::ValuesIn(listing_cases),
                         named(listing_cases, [](const listing_case &c) {
                             return spelled(c.tokens);
                         }));

TEST_F(listing, list_command_writes_through_to_a_device)
{
    fake().out_is_device = true;
    const char *tokens[] = {"a", "b", nullptr};
    list_command(tokens);
    // Unbuffered: already written without a flush.
    EXPECT_EQ(fake().out, "a b \r\n");
}

TEST_F(listing, the_interpreter_is_command_without_comspec)
{
    // COMSPECX only begins like the name sought, so a lookup by prefix would wrongly find it.
    fake().env = {"COMSPECX=A:\\X.COM", "PATH=C:\\DOS"};
    pick_interpreter();
    EXPECT_STREQ(interpreter_name, "command");
}

TEST_F(listing, the_interpreter_refers_to_the_comspec_value)
{
    fake().env = {"PATH=C:\\DOS", "COMSPEC=A:\\COMMAND.COM"};
    pick_interpreter();
    // This compares addresses: the name must point at the environment's own text, and a copy would
    // fail.
    EXPECT_EQ(interpreter_name, sys_getenv("COMSPEC"));
    EXPECT_STREQ(interpreter_name, "A:\\COMMAND.COM");
}

TEST_F(listing, an_empty_comspec_is_taken_as_it_is)
{
    // Set but empty is not the same as missing: there is no fall back to "command".
    fake().env = {"COMSPEC="};
    pick_interpreter();
    EXPECT_STREQ(interpreter_name, "");
}

}  // namespace
