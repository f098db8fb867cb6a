// Matching patterns with file names and scanning for the entry.

#include "fixture.h"

namespace {

class lookup : public platform_test {};

struct match_case {
    const char *what;
    const char *pattern, *name;
    int expected;
};

const match_case match_cases[] = {
    {"star_dot_MAG vs pic_dot_mag", "*.MAG", "pic.mag", 1},
    {"star_dot_MAG vs PIC_dot_MAG", "*.MAG", "PIC.MAG", 1},
    {"star_dot_mag vs PIC_dot_MAG", "*.mag", "PIC.MAG", 1},
    {"star_dot_MAG vs PIC_dot_MAK", "*.MAG", "PIC.MAK", 0},
    {"star vs README", "*", "README", 1},
    {"star vs README_dot_TXT", "*", "README.TXT", 1},
    {"star_dot_star vs README_dot_TXT", "*.*", "README.TXT", 1},
    {"star_dot_star vs README", "*.*", "README", 0},
    {"star_dot vs README", "*.", "README", 1},
    {"star_dot vs README_dot", "*.", "README.", 1},
    {"star_dot vs README_dot_TXT", "*.", "README.TXT", 0},
    {"AB_star_dot_X vs AB_dot_X", "AB*.X", "AB.X", 0},
    {"AB_star_dot_X vs ABC_dot_X", "AB*.X", "ABC.X", 1},
    {"A_star_B vs AXY", "A*B", "AXY", 1},
    {"A_q_dot_X vs A_dot_X", "A?.X", "A.X", 0},
    {"A_q_dot_X vs AB_dot_X", "A?.X", "AB.X", 1},
    {"q_q vs AB", "??", "AB", 1},
    {"q vs AB", "?", "AB", 0},
    {"star_dot_MAG vs dot_MAG", "*.MAG", ".MAG", 0},
    {"dot_MAG vs PIC_dot_MAG", ".MAG", "PIC.MAG", 1},
    {"GIRL vs GIRL_dot_MAG", "GIRL", "GIRL.MAG", 1},
    {"GIRL vs GIRLS", "GIRL", "GIRLS", 0},
    {"GIRL_dot_MAG vs GIRL_dot_MA", "GIRL.MAG", "GIRL.MA", 0},
    {"A_colon_star_dot_star vs PIC_dot_MAG", "A:*.*", "PIC.MAG", 0},
    {"A_colon_star_dot_star vs a_colon_PIC_dot_MAG", "A:*.*", "a:PIC.MAG", 1},
    {"A_colon_star_dot_star vs B_colon_PIC_dot_MAG", "A:*.*", "B:PIC.MAG", 0},
    {"bs_PIC_bs_star_dot_MAG vs PIC_dot_MAG", "\\PIC\\*.MAG", "PIC.MAG", 0},
    {"bs_PIC_bs_star_dot_MAG vs bs_pic_bs_A_dot_MAG", "\\PIC\\*.MAG", "\\pic\\A.MAG", 1},
    {"C_colon_bs_PIC_bs_star_dot_MAG vs C_colon_bs_PIC_bs_GIRL_dot_MAG",
     "C:\\PIC\\*.MAG", "C:\\PIC\\GIRL.MAG", 1},
    {"C_colon_bs_PIC_bs_star_dot_MAG vs C_colon_bs_PIC_bs_SUB_bs_GIRL_dot_MAG",
     "C:\\PIC\\*.MAG", "C:\\PIC\\SUB\\GIRL.MAG", 0},
    {"star_dot_JPEG vs A_dot_JPE", "*.JPEG", "A.JPE", 1},
    {"star_dot_JPEG vs A_dot_JPEG", "*.JPEG", "A.JPEG", 1},
    {"star_dot_JPEG vs A_dot_JPG", "*.JPEG", "A.JPG", 0},
    {"LONGFILENAME_dot_star vs LONGFILE_dot_X", "LONGFILENAME.*", "LONGFILE.X", 1},
    // The byte after the period: wildcards, the other case, digits and
    // pairs, against an extension that is there or empty.
    {"star_dot_q_AG vs A_dot_MAG", "*.?AG", "A.MAG", 1},
    {"star_dot_q_AG vs A_dot_MAK", "*.?AG", "A.MAK", 0},
    {"star_dot_q vs A", "*.?", "A", 0},
    {"star_dot_star_AG vs A_dot_MAG", "*.*AG", "A.MAG", 1},
    {"star_dot_mAG vs A_dot_MAG", "*.mAG", "A.MAG", 1},
    {"star_dot_Q4 vs A_dot_q4", "*.Q4", "A.q4", 1},
    {"star_dot_4Q vs A_dot_4q", "*.4Q", "A.4q", 1},
    {"star_dot_4Q vs A_dot_TQ", "*.4Q", "A.TQ", 0},
    {"star_dot_x83_A vs A_dot_x83_A", "*.\x83" "A", "A.\x83" "A", 1},
    {"star_dot_x83_A vs A_dot_xA3_A", "*.\x83" "A", "A.\xA3" "A", 0},
    {"star_dot_MAG vs A_dot", "*.MAG", "A.", 0},
    // Pairs are compared byte by byte, their second bytes upper-cased too.
    {"x83_A_dot_MAG vs x83_a_dot_MAG", "\x83" "A.MAG", "\x83" "a.MAG", 1},
    {"x83_a_dot_MAG vs x83_A_dot_MAG", "\x83" "a.MAG", "\x83" "A.MAG", 1},
    {"x83_A_dot_MAG vs x83_B_dot_MAG", "\x83" "A.MAG", "\x83" "B.MAG", 0},
    {"q_A_dot_MAG vs x83_A_dot_MAG", "?" "A.MAG", "\x83" "A.MAG", 1},
    {"minus_X vs minus_X", "-X", "-X", 1},
    {"star vs empty", "*", "", 0},
    {"empty vs PIC_dot_MAG", "", "PIC.MAG", 1},
    {"README vs readme_dot_txt", "README", "readme.txt", 1},
    {"READ vs README", "READ", "README", 0},
    {"LONGFILENAME vs LONGFILE_dot_X", "LONGFILENAME", "LONGFILE.X", 1},
    {"semi vs LAST_dot_ZZZ", ";", "LAST.ZZZ", 0},
    {"C_colon_bs_PIC_bs_star_dot_MAG vs C_colon_bs_PIC_bs_GIRL_dot_PI", "C:\\PIC\\*.MAG",
     "C:\\PIC\\GIRL.PI", 0},
    {"DIR_dot_EXT_bs_star vs DIR_dot_EXT_bs_A", "DIR.EXT\\*", "DIR.EXT\\A", 1},
};

class match_table : public platform_table<match_case> {};

// Both ways: the name split for each pattern, and split once for many.
TEST_P(match_table, compares_part_by_part)
{
    const match_case &c = GetParam();
    EXPECT_EQ(match_file_name(c.pattern, c.name), c.expected)
        << shown(c.pattern) << " / " << shown(c.name);
    file_name_parts name;
    split_match_name(c.name, &name);
    EXPECT_EQ(match_split_name(c.pattern, &name), c.expected)
        << shown(c.pattern) << " / " << shown(c.name);
}

INSTANTIATE_TEST_SUITE_P(patterns, match_table, ::testing::ValuesIn(match_cases),
                         named(match_cases));

struct part_case {
    const char *what;
    const char *pattern, *name;
    int expected;
};

const part_case part_cases[] = {
    {"ABC vs abc", "ABC", "abc", 0},
    {"AB vs AC", "AB", "AC", 'B' - 'C'},
    {"A vs AB", "A", "AB", -'B'},
    {"AB vs A", "AB", "A", 'B'},
    {"star vs empty", "*", "", '*'},
    {"A_star vs A", "A*", "A", '*'},
    {"q vs empty", "?", "", '?'},
    {"xff vs A", "\xff", "A", 0xff - 'A'},
    {"a vs xe0", "a", "\xe0", 'a' - 0xe0},
    {"empty vs empty", "", "", 0},
};

class part_table : public platform_table<part_case> {};

TEST_P(part_table, gives_the_difference_where_it_stopped)
{
    const part_case &c = GetParam();
    EXPECT_EQ(match_part(c.pattern, c.name), c.expected) << shown(c.pattern) << " / "
                                                         << shown(c.name);
}

INSTANTIATE_TEST_SUITE_P(parts, part_table, ::testing::ValuesIn(part_cases),
                         named(part_cases));

struct scan_case {
    const char *what;
    std::string config;
    const char *target;
    int found, wait;
    std::string rest;  // what the stream still holds afterwards
};

const std::string long_line = "*" + std::string(299, 'A') + " wrong\n";

const scan_case scan_cases[] = {
    // The worked scan.
    {"the worked scan for pic.pi",
     "-W\n*.MAG  show $a\n  conv $a\n\n*.PI  view $a\n", "pic.pi", 1, 1, "  view $a\n"},
    {"for A_dot_MAG in star_dot_MAG_sp_x_lf_minus_W_lf",
     "*.MAG x\n-W\n", "A.MAG", 1, 0, " x\n-W\n"},
    {"for A_dot_MAG in sp_sp_minus_W_lf_star_dot_MAG_sp_x_lf",
     "  -W\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"for A_dot_MAG in tab_minus_W_lf_star_dot_MAG_sp_x_lf",
     "\t-W\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"for A_dot_MAG in sl_w_lf_star_dot_MAG_sp_x_lf", "/w\n*.MAG x\n", "A.MAG", 1, 1, " x\n"},
    {"for A_dot_MAG in minus_Wait_sp_for_sp_me_lf_star_dot_MAG_sp_x_lf",
     "-Wait for me\n*.MAG x\n", "A.MAG", 1, 1, " x\n"},
    {"for A_dot_MAG in sl_W_lf_minus_w_lf_star_dot_MAG_sp_x_lf",
     "/W\n-w\n*.MAG x\n", "A.MAG", 1, 1, " x\n"},
    {"for A_dot_MAG in star_dot_TXT_sp_minus_W_lf_star_dot_MAG_sp_x_lf",
     "*.TXT -W\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"for A_dot_MAG in minus_W_lf_star_dot_TXT_sp_x_lf", "-W\n*.TXT x\n", "A.MAG", 0, 1, ""},
    {"for minus_X in minus_X_sp_cmd_lf_star_dot_MAG_sp_x_lf",
     "-X cmd\n*.MAG x\n", "-X", 1, 0, " cmd\n*.MAG x\n"},
    {"for A_dot_MAG in minus_X_sp_cmd_lf_star_dot_MAG_sp_x_lf",
     "-X cmd\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"for A_dot_MAG in empty", "", "A.MAG", 0, 0, ""},
    {"for A_dot_MAG in lf", "\n", "A.MAG", 0, 0, ""},
    {"for A_dot_MAG in sp_sp_star_dot_MAG_sp_x_lf_lf_tab_star_dot_MAG_sp_y_lf",
     "  *.MAG x\n\n\t*.MAG y\n", "A.MAG", 0, 0, ""},
    {"for A_dot_MAG in sp_sp_star_dot_MAG_sp_x", "  *.MAG x", "A.MAG", 0, 0, ""},
    {"for A_dot_MAG in star_dot_MAG_sp_first_lf_star_dot_MAG_sp_second_lf",
     "*.MAG first\n*.MAG second\n", "A.MAG", 1, 0, " first\n*.MAG second\n"},
    {"for A_dot_MAG in fwsp_star_dot_MAG_sp_x_lf_star_dot_MAG_sp_y_lf",
     "\x81\x40*.MAG x\n*.MAG y\n", "A.MAG", 1, 0, " y\n"},
    {"for A_dot_MAG in star_dot_TXT_sp_a_lf_star_dot_MAG", "*.TXT a\n*.MAG", "A.MAG", 1, 0, ""},
    {"for A_dot_MAG in star_dot_MAG_fwsp_view_lf", "*.MAG\x81\x40view\n", "A.MAG", 1, 0, " view\n"},
    {"for A_dot_MAG in star_dot_MAG_lf_next_lf", "*.MAG\nnext\n", "A.MAG", 1, 0, "\nnext\n"},
    {"for A_dot_MAG in star_dot_TXT_sp_a_lf", "*.TXT a\n", "A.MAG", 0, 0, ""},
    {"for A_dot_MAG in star_dot_TXT_sp_a", "*.TXT a", "A.MAG", 0, 0, ""},
    {"for A_dot_MAG in star_dot_TXT_sp_a_cr_lf_star_dot_MAG_sp_b_cr_lf",
     "*.TXT a\r\n*.MAG b\r\n", "A.MAG", 1, 0, " b\n"},
    {"for A_dot_MAG in star_dot_TXT_sp_a_ctrlz_star_dot_MAG_sp_b_lf",
     "*.TXT a\x1a*.MAG b\n", "A.MAG", 0, 0, ""},
    // A first token over 255 bytes is passed over with its line, even
    // when its first bytes would match.
    {"for A_dot_MAG in long_line_star_dot_MAG_sp_right_lf",
     long_line + "*.MAG right\n", "A.MAG", 1, 0, " right\n"},
    {"for A_dot_MAG in star_A254_sp_hit_lf",
     "*" + std::string(254, 'A') + " hit\n", "A.MAG", 1, 0, " hit\n"},
    {"for A_dot_MAG in star_A255_sp_miss_lf_star_dot_MAG_sp_x_lf",
     "*" + std::string(255, 'A') + " miss\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    // A first token that begins with a zero byte is empty as a pattern:
    // passed over, never taken for one that matches every name.
    {"a zero byte first: passed over, the next pattern found",
     std::string("\0 x\n*.MAG y\n", 12), "A.MAG", 1, 0, " y\n"},
    {"a zero-byte pattern before a miss",
     std::string("\0*.TXT x\n", 9), "A.MAG", 0, 0, ""},
    {"zero bytes only",
     std::string("\0\0\0\n\0", 5), "A.MAG", 0, 0, ""},
    {"a zero byte before -W is no wait line",
     std::string("\0-W\n*.MAG y\n", 12), "A.MAG", 1, 0, " y\n"},
    // A zero byte inside a pattern ends its text there.
    {"a zero byte inside a pattern ends its text",
     std::string("*.M\0AG x\n*.MAG y\n", 17), "A.M", 1, 0, " x\n*.MAG y\n"},
};

class scan_table : public platform_table<scan_case> {};

TEST_P(scan_table, stops_behind_the_first_match)
{
    const scan_case &c = GetParam();
    launch_state.target_name = c.target;
    text_stream *s = open_text(c.config);
    EXPECT_EQ(find_entry(s), c.found) << shown(c.config);
    EXPECT_EQ(launch_state.wait_at_end, c.wait) << shown(c.config);
    EXPECT_EQ(stream_eof(s) != 0, c.rest.empty()) << shown(c.config);
    EXPECT_EQ(shown(rest_of(s)), shown(c.rest)) << shown(c.config);
    EXPECT_EQ(fake().err, "");
}

INSTANTIATE_TEST_SUITE_P(configs, scan_table, ::testing::ValuesIn(scan_cases),
                         named(scan_cases));

TEST_F(lookup, a_pattern_cut_by_the_end_of_the_file_is_reported)
{
    launch_state.target_name = "A.MAG";
    text_stream *s = open_text("*.TXT a\n*.MAG\x82");
    EXPECT_EQ(find_entry(s), 0);
    EXPECT_EQ(shown(fake().err), shown(msg::bad_character));
}

TEST_F(lookup, a_read_error_ends_the_scan_without_a_match)
{
    launch_state.target_name = "A.MAG";
    fake().read_error_after = 10;
    text_stream *s = open_text("*.TXT a\n*.MAG b\n");
    EXPECT_EQ(find_entry(s), 0);
    EXPECT_TRUE(stream_eof(s));
}

TEST_F(lookup, no_entry_names_the_file_as_given)
{
    launch_state.target_name = "c:\\pic\\Girl.mag";
    report_no_entry();
    EXPECT_EQ(shown(fake().err), shown(msg::no_entry("c:\\pic\\Girl.mag")));
    EXPECT_EQ(fake().out, "");
}

}  // namespace
