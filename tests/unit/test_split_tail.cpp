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
    const char *text;
    i16 kind;
    const char *part;  // as split cuts it; unused for tail_unknown
};

const tail_case tail_cases[] = {
    {"*.MAG", tail_ext, ".MAG"},
    {"C:\\PIC\\*.MAG", tail_ext, ".MAG"},
    {"..\\*.PI", tail_ext, ".PI"},
    {"A:*.Q4", tail_ext, ".Q4"},
    {"*.JPEG", tail_ext, ".JPE"},
    {"  GIRL.MAG", tail_ext, ".MAG"},
    {"A.C ", tail_ext, ".C "},
    {"A.B.C", tail_ext, ".C"},
    {"AB:C.TXT", tail_ext, ".TXT"},
    {"\x95\x5c.MAG", tail_ext, ".MAG"},
    {"*", tail_name, "*"},
    {"README", tail_name, "README"},
    {"LONGFILENAME", tail_name, "LONGFILE"},
    {";", tail_name, ";"},
    {"  ;---", tail_name, ";---"},
    {"\x82\xa0\x82\xa0", tail_name, "\x82\xa0\x82\xa0"},
    {"", tail_name, ""},
    {"   ", tail_name, ""},
    // A separator or colon behind the last period, or a period at the end:
    // only the whole split can tell.
    {"DIR.EXT\\NAME", tail_unknown, nullptr},
    {"C:\\PIC\\", tail_unknown, nullptr},
    {"C:", tail_unknown, nullptr},
    {"A.\x95\x5c", tail_unknown, nullptr},
    {"NAME.", tail_unknown, nullptr},
    {"..", tail_unknown, nullptr},
    {"C:\\PIC\\..", tail_unknown, nullptr},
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
                         named(tail_cases, [](const tail_case &c) { return spelled(c.text); }));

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
