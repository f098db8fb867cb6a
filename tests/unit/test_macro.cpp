// The $ macros and the ';' cut, within the room of the argument area.

#include "fixture.h"

namespace {

class macro : public platform_test {};

const char *const girl = "C:\\PIC\\GIRL.MAG";
// Every part at its longest: 2 + 65 + 8 + 4 = 79 bytes.
const std::string longest = "C:\\" + std::string(63, 'D') + "\\NAMENAME.EXT";

struct macro_case {
    const char *what;
    std::string file, token;
    i16 room;
    int result;
    std::string text;
};

const macro_case macro_cases[] = {
    {"view for girl room 128", girl, "view", 128, 1, "view"},
    {"sl_q for girl room 128", girl, "/q", 128, 1, "/q"},
    {"empty for girl room 128", girl, "", 128, 1, ""},
    {"dollar_p_dollar_f_dot_BAK for girl room 128", girl, "$p$f.BAK", 128, 1, "\\PIC\\GIRL.BAK"},
    {"dollar_d_dollar_p_dollar_f_dollar_e for girl room 128",
     girl, "$d$p$f$e", 128, 1, "C:\\PIC\\GIRL.MAG"},
    {"dollar_a for girl room 128", girl, "$a", 128, 1, "C:\\PIC\\GIRL.MAG"},
    {"dollar_A for girl room 128", girl, "$A", 128, 1, "C:\\PIC\\GIRL.MAG"},
    {"dollar_D for girl room 128", girl, "$D", 128, 1, "C:"},
    {"dollar_P for girl room 128", girl, "$P", 128, 1, "\\PIC\\"},
    {"dollar_f for girl room 128", girl, "$f", 128, 1, "GIRL"},
    {"dollar_F for girl room 128", girl, "$F", 128, 1, "GIRL"},
    {"dollar_E for girl room 128", girl, "$E", 128, 1, ".MAG"},
    {"semi_note for girl room 128", girl, ";note", 128, 1, ""},
    {"ab_semi_cd for girl room 128", girl, "ab;cd", 128, 1, "ab"},
    {"a_dollar_semi_b for girl room 128", girl, "a$;b", 128, 1, "a;b"},
    {"dollar_dollar_semi for girl room 128", girl, "$$;", 128, 1, "$"},
    {"4xdollar for girl room 128", girl, "$$$$", 128, 1, "$$"},
    {"dollar_semi_semi_x for girl room 128", girl, "$;;x", 128, 1, ";"},
    {"dollar_x for girl room 128", girl, "$x", 128, 1, ""},
    {"dollar_1 for girl room 128", girl, "$1", 128, 1, ""},
    {"dollar_U for girl room 128", girl, "$U", 128, 1, ""},
    {"a_dollar_xb for girl room 128", girl, "a$xb", 128, 1, "ab"},
    {"ab_dollar for girl room 128", girl, "ab$", 128, 1, "ab"},
    {"dollar for girl room 128", girl, "$", 128, 1, ""},
    {"dollar_S for girl room 128", girl, "$S", 128, 1, "\x81\x41"},
    {"dollar_s for girl room 128", girl, "$s", 128, 1, " "},
    {"a_dollar_ss for girl room 128", girl, "a$ss", 128, 1, "a s"},
    {"dollar_T for girl room 128", girl, "$T", 128, 1, "\t"},
    {"dollar_t for girl room 128", girl, "$t", 128, 1, "\t"},
    {"x95_bs_dollar_f for girl room 128", girl, "\x95\\$f", 128, 1, "\x95\\GIRL"},
    // A '$' takes the lead byte of a pair; its second byte stays alone.
    {"dollar_x82_xa0 for girl room 128", girl, "$\x82\xa0", 128, 1, "\xa0"},
    {"dollar_e for PICTURE room 128", "PICTURE", "$e", 128, 1, ""},
    {"dollar_d for PICTURE room 128", "PICTURE", "$d", 128, 1, ""},
    {"dollar_p for PICTURE room 128", "PICTURE", "$p", 128, 1, ""},
    {"dollar_a for PICTURE room 128", "PICTURE", "$a", 128, 1, "PICTURE"},
    {"dollar_f for pic_dot_mag room 128", "pic.mag", "$f", 128, 1, "pic"},
    {"dollar_e for pic_dot_mag room 128", "pic.mag", "$e", 128, 1, ".mag"},
    {"dollar_a for LONGFILENAME_dot_JPEG room 128",
     "LONGFILENAME.JPEG", "$a", 128, 1, "LONGFILE.JPE"},
    // The room holds the text and its terminator.
    {"dollar_e for girl room 5", girl, "$e", 5, 1, ".MAG"},
    {"dollar_e for girl room 4", girl, "$e", 4, 0, ""},
    {"dollar_S for girl room 3", girl, "$S", 3, 1, "\x81\x41"},
    {"dollar_S for girl room 2", girl, "$S", 2, 0, ""},
    {"dollar_dollar for girl room 2", girl, "$$", 2, 1, "$"},
    {"x_dollar_e for girl room 5", girl, "x$e", 5, 0, ""},
    {"x_dollar_e for girl room 6", girl, "x$e", 6, 1, "x.MAG"},
    {"ab for girl room 3", girl, "ab", 3, 1, "ab"},
    {"empty for girl room 1", girl, "", 1, 1, ""},
    {"dollar_x for girl room 1", girl, "$x", 1, 1, ""},
    {"dollar_e_dollar_d_dollar_p for PICTURE room 1", "PICTURE", "$e$d$p", 1, 1, ""},
    {"dollar_a for girl room 16", girl, "$a", 16, 1, "C:\\PIC\\GIRL.MAG"},
    {"dollar_a for girl room 15", girl, "$a", 15, 0, ""},
    {"dollar_a for longest room 80", longest, "$a", 80, 1, longest},
    {"dollar_a for longest room 79", longest, "$a", 79, 0, ""},
    {"dollar_p for longest room 66", longest, "$p", 66, 1, longest.substr(2, 65)},
    {"dollar_a_dollar_a for longest room 128", longest, "$a$a", 128, 0, ""},
    {"dollar_a_semi_dollar_a for longest room 128", longest, "$a;$a", 128, 1, longest},
};

class macro_table : public platform_table<macro_case> {};

TEST_P(macro_table, expands_within_the_room)
{
    const macro_case &c = GetParam();
    launch_state.target_name = c.file.c_str();
    char area[256];
    memset(area, poison, sizeof area);
    memcpy(area, c.token.c_str(), c.token.size() + 1);
    char before[sizeof area];
    memcpy(before, area, sizeof area);

    EXPECT_EQ(expand_token(area, c.room), c.result) << shown(c.token) << " room " << c.room;
    if (c.result) {
        EXPECT_EQ(shown(area), shown(c.text)) << shown(c.token);
    }
    for (int i = c.room; i < (int)sizeof area; ++i)
        ASSERT_EQ(area[i], before[i]) << shown(c.token) << " wrote at " << i;
    EXPECT_EQ(fake().err, "");
}

INSTANTIATE_TEST_SUITE_P(tokens, macro_table, ::testing::ValuesIn(macro_cases),
                         named(macro_cases));

// Every call takes its values from the file name as it is now.
TEST_F(macro, values_do_not_carry_over)
{
    char area[16];
    launch_state.target_name = "A:\\X.B";
    strcpy(area, "$a");
    ASSERT_EQ(expand_token(area, sizeof area), 1);
    EXPECT_STREQ(area, "A:\\X.B");
    launch_state.target_name = "Y";
    strcpy(area, "$d$p$f$e");
    ASSERT_EQ(expand_token(area, sizeof area), 1);
    EXPECT_STREQ(area, "Y");
}

}  // namespace
