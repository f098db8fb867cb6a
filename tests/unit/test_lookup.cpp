// Matching patterns with file names and scanning for the entry.

#include "fixture.h"

namespace {

class lookup : public platform_test {};

struct match_case {
    const char *pattern, *name;
    int expected;
};

const match_case match_cases[] = {
    {"*.MAG", "pic.mag", 1},
    {"*.MAG", "PIC.MAG", 1},
    {"*.mag", "PIC.MAG", 1},
    {"*.MAG", "PIC.MAK", 0},
    {"*", "README", 1},
    {"*", "README.TXT", 1},
    {"*.*", "README.TXT", 1},
    {"*.*", "README", 0},
    {"*.", "README", 1},
    {"*.", "README.", 1},
    {"*.", "README.TXT", 0},
    {"AB*.X", "AB.X", 0},
    {"AB*.X", "ABC.X", 1},
    {"A*B", "AXY", 1},
    {"A?.X", "A.X", 0},
    {"A?.X", "AB.X", 1},
    {"??", "AB", 1},
    {"?", "AB", 0},
    {"*.MAG", ".MAG", 0},
    {".MAG", "PIC.MAG", 1},
    {"GIRL", "GIRL.MAG", 1},
    {"GIRL", "GIRLS", 0},
    {"GIRL.MAG", "GIRL.MA", 0},
    {"A:*.*", "PIC.MAG", 0},
    {"A:*.*", "a:PIC.MAG", 1},
    {"A:*.*", "B:PIC.MAG", 0},
    {"\\PIC\\*.MAG", "PIC.MAG", 0},
    {"\\PIC\\*.MAG", "\\pic\\A.MAG", 1},
    {"C:\\PIC\\*.MAG", "C:\\PIC\\GIRL.MAG", 1},
    {"C:\\PIC\\*.MAG", "C:\\PIC\\SUB\\GIRL.MAG", 0},
    {"*.JPEG", "A.JPE", 1},
    {"*.JPEG", "A.JPEG", 1},
    {"*.JPEG", "A.JPG", 0},
    {"LONGFILENAME.*", "LONGFILE.X", 1},
    // The byte after the period: wildcards, the other case, digits and
    // pairs, against an extension that is there or empty.
    {"*.?AG", "A.MAG", 1},
    {"*.?AG", "A.MAK", 0},
    {"*.?", "A", 0},
    {"*.*AG", "A.MAG", 1},
    {"*.mAG", "A.MAG", 1},
    {"*.Q4", "A.q4", 1},
    {"*.4Q", "A.4q", 1},
    {"*.4Q", "A.TQ", 0},
    {"*.\x83" "A", "A.\x83" "A", 1},
    {"*.\x83" "A", "A.\xA3" "A", 0},
    {"*.MAG", "A.", 0},
    // Pairs are compared byte by byte, their second bytes upper-cased too.
    {"\x83" "A.MAG", "\x83" "a.MAG", 1},
    {"\x83" "a.MAG", "\x83" "A.MAG", 1},
    {"\x83" "A.MAG", "\x83" "B.MAG", 0},
    {"?" "A.MAG", "\x83" "A.MAG", 1},
    {"-X", "-X", 1},
    {"*", "", 0},
    {"", "PIC.MAG", 1},
    {"README", "readme.txt", 1},
    {"READ", "README", 0},
    {"LONGFILENAME", "LONGFILE.X", 1},
    {";", "LAST.ZZZ", 0},
    {"C:\\PIC\\*.MAG", "C:\\PIC\\GIRL.PI", 0},
    {"DIR.EXT\\*", "DIR.EXT\\A", 1},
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
                         named(match_cases, [](const match_case &c) {
                             return spelled(c.pattern) + "_vs_" + spelled(c.name);
                         }));

struct part_case {
    const char *pattern, *name;
    int expected;
};

const part_case part_cases[] = {
    {"ABC", "abc", 0},
    {"AB", "AC", 'B' - 'C'},
    {"A", "AB", -'B'},
    {"AB", "A", 'B'},
    {"*", "", '*'},
    {"A*", "A", '*'},
    {"?", "", '?'},
    {"\xff", "A", 0xff - 'A'},
    {"a", "\xe0", 'a' - 0xe0},
    {"", "", 0},
};

class part_table : public platform_table<part_case> {};

TEST_P(part_table, gives_the_difference_where_it_stopped)
{
    const part_case &c = GetParam();
    EXPECT_EQ(match_part(c.pattern, c.name), c.expected) << shown(c.pattern) << " / "
                                                         << shown(c.name);
}

INSTANTIATE_TEST_SUITE_P(parts, part_table, ::testing::ValuesIn(part_cases),
                         named(part_cases, [](const part_case &c) {
                             return spelled(c.pattern) + "_vs_" + spelled(c.name);
                         }));

struct scan_case {
    std::string config;
    const char *target;
    int found, wait;
    std::string rest;  // what the stream still holds afterwards
};

const std::string long_line = "*" + std::string(299, 'A') + " wrong\n";

const scan_case scan_cases[] = {
    // The worked scan.
    {"-W\n*.MAG  show $a\n  conv $a\n\n*.PI  view $a\n", "pic.pi", 1, 1, "  view $a\n"},
    // A line that begins with -W or /W, in either case and whatever
    // follows, asks for the key wait; indented, as a command or behind
    // the match it does not.
    {"*.MAG x\n-W\n", "A.MAG", 1, 0, " x\n-W\n"},
    {"  -W\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"\t-W\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"/w\n*.MAG x\n", "A.MAG", 1, 1, " x\n"},
    {"-Wait for me\n*.MAG x\n", "A.MAG", 1, 1, " x\n"},
    {"/W\n-w\n*.MAG x\n", "A.MAG", 1, 1, " x\n"},
    {"*.TXT -W\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"-W\n*.TXT x\n", "A.MAG", 0, 1, ""},
    // Every other line with a first token is a pattern line, a '-' first
    // or not. Indented lines (blanks or a full-width space first) belong
    // to the entry above; the first match wins; a Ctrl-Z ends the file.
    {"-X cmd\n*.MAG x\n", "-X", 1, 0, " cmd\n*.MAG x\n"},
    {"-X cmd\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    {"", "A.MAG", 0, 0, ""},
    {"\n", "A.MAG", 0, 0, ""},
    {"  *.MAG x\n\n\t*.MAG y\n", "A.MAG", 0, 0, ""},
    {"  *.MAG x", "A.MAG", 0, 0, ""},
    {"*.MAG first\n*.MAG second\n", "A.MAG", 1, 0, " first\n*.MAG second\n"},
    {"\x81\x40*.MAG x\n*.MAG y\n", "A.MAG", 1, 0, " y\n"},
    {"*.TXT a\n*.MAG", "A.MAG", 1, 0, ""},
    {"*.MAG\x81\x40view\n", "A.MAG", 1, 0, " view\n"},
    {"*.MAG\nnext\n", "A.MAG", 1, 0, "\nnext\n"},
    {"*.TXT a\n", "A.MAG", 0, 0, ""},
    {"*.TXT a", "A.MAG", 0, 0, ""},
    {"*.TXT a\r\n*.MAG b\r\n", "A.MAG", 1, 0, " b\n"},
    {"*.TXT a\x1a*.MAG b\n", "A.MAG", 0, 0, ""},
    // A first token over 255 bytes is passed over with its line, even
    // when its first bytes would match.
    {long_line + "*.MAG right\n", "A.MAG", 1, 0, " right\n"},
    {"*" + std::string(254, 'A') + " hit\n", "A.MAG", 1, 0, " hit\n"},
    {"*" + std::string(255, 'A') + " miss\n*.MAG x\n", "A.MAG", 1, 0, " x\n"},
    // A first token that begins with a zero byte is empty as a pattern:
    // passed over, never taken for one that matches every name.
    {std::string("\0 x\n*.MAG y\n", 12), "A.MAG", 1, 0, " y\n"},
    {std::string("\0*.TXT x\n", 9), "A.MAG", 0, 0, ""},
    {std::string("\0\0\0\n\0", 5), "A.MAG", 0, 0, ""},
    {std::string("\0-W\n*.MAG y\n", 12), "A.MAG", 1, 0, " y\n"},
    // A zero byte inside a pattern ends its text there.
    {std::string("*.M\0AG x\n*.MAG y\n", 17), "A.M", 1, 0, " x\n*.MAG y\n"},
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
                         named(scan_cases, [](const scan_case &c) {
                             return spelled(c.target) + "_in_" + spelled(c.config);
                         }));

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
