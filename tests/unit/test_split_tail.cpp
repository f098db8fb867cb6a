// What the end of a pattern tells without the whole split, and matching
// with the file name split once.

#include "fixture.h"

// The tail of a pattern token as the lookup takes it: the blanks before it
// passed over, as much of it as the split reads.
static i16 split_tail(const char *text, const char **part, u16 *length)
{
    while (*text == ' ')
        ++text;
    return split_tail_of(text, split_text_length((u16)strlen(text)), part, length);
}

namespace {

struct tail_case {
    const char *what;
    const char *text;
    i16 kind;
    const char *part;  // as split cuts it; unused for tail_unknown
};

const tail_case tail_cases[] = {
    {"star_dot_MAG", "*.MAG", tail_ext, ".MAG"},
    {"C_colon_bs_PIC_bs_star_dot_MAG", "C:\\PIC\\*.MAG", tail_ext, ".MAG"},
    {"dot_dot_bs_star_dot_PI", "..\\*.PI", tail_ext, ".PI"},
    {"A_colon_star_dot_Q4", "A:*.Q4", tail_ext, ".Q4"},
    {"star_dot_JPEG", "*.JPEG", tail_ext, ".JPE"},
    {"sp_sp_GIRL_dot_MAG", "  GIRL.MAG", tail_ext, ".MAG"},
    {"A_dot_C_sp", "A.C ", tail_ext, ".C "},
    {"A_dot_B_dot_C", "A.B.C", tail_ext, ".C"},
    {"AB_colon_C_dot_TXT", "AB:C.TXT", tail_ext, ".TXT"},
    {"x95_bs_dot_MAG", "\x95\x5c.MAG", tail_ext, ".MAG"},
    {"star", "*", tail_name, "*"},
    {"README", "README", tail_name, "README"},
    {"LONGFILENAME", "LONGFILENAME", tail_name, "LONGFILE"},
    {"semi", ";", tail_name, ";"},
    {"sp_sp_semi_minus_minus_minus", "  ;---", tail_name, ";---"},
    {"x82_xa0_x82_xa0", "\x82\xa0\x82\xa0", tail_name, "\x82\xa0\x82\xa0"},
    {"empty", "", tail_name, ""},
    {"sp_sp_sp", "   ", tail_name, ""},
    // A separator or colon behind the last period, or a period at the end:
    // only the whole split can tell.
    {"DIR_dot_EXT_bs_NAME", "DIR.EXT\\NAME", tail_unknown, nullptr},
    {"C_colon_bs_PIC_bs", "C:\\PIC\\", tail_unknown, nullptr},
    {"C_colon", "C:", tail_unknown, nullptr},
    {"A_dot_x95_bs", "A.\x95\x5c", tail_unknown, nullptr},
    {"NAME_dot", "NAME.", tail_unknown, nullptr},
    {"dot_dot", "..", tail_unknown, nullptr},
    {"C_colon_bs_PIC_bs_dot_dot", "C:\\PIC\\..", tail_unknown, nullptr},
};

class tail_table : public ::testing::TestWithParam<tail_case> {};

TEST_P(tail_table, tells_a_part_from_the_end)
{
    const tail_case &c = GetParam();
    const char *part = nullptr;
    u16 length = 0xffff;
    EXPECT_EQ(split_tail(c.text, &part, &length), c.kind) << shown(c.text);
    if (c.kind != tail_unknown) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(shown(std::string(part, length)), shown(c.part)) << shown(c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(patterns, tail_table, ::testing::ValuesIn(tail_cases),
                         named(tail_cases));

// Whatever split_tail tells agrees with the whole split.
void expect_agrees(const std::string &text)
{
    file_name_parts whole;
    split_file_name(text.c_str(), &whole);
    const char *part = nullptr;
    u16 length = 0;
    i16 kind = split_tail(text.c_str(), &part, &length);
    std::string told = part ? std::string(part, length) : "";
    if (kind == tail_ext) {
        EXPECT_EQ(shown(told), shown(whole.ext)) << shown(text);
    } else if (kind == tail_name) {
        EXPECT_EQ(shown(told), shown(whole.name)) << shown(text);
        EXPECT_STREQ(whole.drive, "") << shown(text);
        EXPECT_STREQ(whole.dir, "") << shown(text);
        EXPECT_STREQ(whole.ext, "") << shown(text);
    }
}

TEST(split_tail, agrees_with_the_whole_split)
{
    // Every text of up to four bytes from these, and some longer ones.
    const char bytes[] = {'A', '.', '\\', '/', ':', ' ', '*', '\x95', '\x5c'};
    std::string text;
    for (int length = 0; length <= 4; ++length) {
        int count = 1;
        for (int i = 0; i < length; ++i)
            count *= (int)sizeof bytes;
        for (int n = 0; n < count; ++n) {
            text.clear();
            for (int i = 0, v = n; i < length; ++i, v /= (int)sizeof bytes)
                text += bytes[v % (int)sizeof bytes];
            expect_agrees(text);
        }
    }
    expect_agrees(std::string(79, 'N') + ".EXT");
    expect_agrees(std::string(78, 'N') + ".EXT");
    expect_agrees(std::string(76, 'N') + ".EXT");
    expect_agrees(std::string(90, 'N'));
    expect_agrees("\\" + std::string(74, 'D') + "\\AB.TXT");
}

TEST(split_match_name, takes_a_period_for_a_missing_extension)
{
    file_name_parts parts;
    split_match_name("C:\\PIC\\README", &parts);
    EXPECT_STREQ(parts.drive, "C:");
    EXPECT_STREQ(parts.dir, "\\PIC\\");
    EXPECT_STREQ(parts.name, "README");
    EXPECT_STREQ(parts.ext, ".");
    split_match_name("A.MAG", &parts);
    EXPECT_STREQ(parts.ext, ".MAG");
}

class scan_ends : public platform_test {};

TEST_F(scan_ends, a_pattern_with_a_zero_byte_ends_there)
{
    // The pattern is "*" as far as the split sees it: it matches.
    launch_state.target_name = "A.MAG";
    text_stream *s = open_text(std::string("*\0.TXT x\n*.MAG y\n", 17));
    EXPECT_EQ(find_entry(s), 1);
    EXPECT_EQ(rest_of(s), " x\n*.MAG y\n");
}

}  // namespace
