// The $ macros and the ';' cut, within the room of the argument area.

#include "fixture.h"

namespace {

class macro : public platform_test {};

// Drive, directory, name and extension are all present here, so $d, $p, $f and $e each give some
// text. The rows with "PICTURE" cover the parts that are missing.
const char *const girl = "C:\\PIC\\GIRL.MAG";
// Every part at its longest: 2 + 65 + 8 + 4 = 79 bytes.
const std::string longest = "C:\\" + std::string(63, 'D') + "\\NAMENAME.EXT";

// One row is one call of expand_token: the file name it takes the parts from, the token before the
// call, and what must come back.
struct macro_case {
    std::string file, token;
    // Counts the terminator: ".MAG" has 4 bytes, so "$e" needs a room of 5 and is refused at 4.
    i16 room;
    int result;
    // Compared only when result is 1; the refused rows leave it empty.
    std::string text;
};

// The longest name shows both sides of the limit: its 79 bytes need a room of 80. "$a$a" would
// take 158 bytes and fails at 128, while "$a;$a" fits because the cut comes before the second
// copy. An unknown letter after '$' vanishes together with the '$', so "$x" fits even in a room of
// 1.
const macro_case macro_cases[] = {
    {girl, "view", 128, 1, "view"},
    {girl, "/q", 128, 1, "/q"},
    {girl, "", 128, 1, ""},
    {girl, "$p$f.BAK", 128, 1, "\\PIC\\GIRL.BAK"},
    {girl, "$d$p$f$e", 128, 1, "C:\\PIC\\GIRL.MAG"},
    {girl, "$a", 128, 1, "C:\\PIC\\GIRL.MAG"},
    {girl, "$A", 128, 1, "C:\\PIC\\GIRL.MAG"},
    {girl, "$D", 128, 1, "C:"},
    {girl, "$P", 128, 1, "\\PIC\\"},
    {girl, "$f", 128, 1, "GIRL"},
    {girl, "$F", 128, 1, "GIRL"},
    {girl, "$E", 128, 1, ".MAG"},
    {girl, ";note", 128, 1, ""},
    {girl, "ab;cd", 128, 1, "ab"},
    {girl, "a$;b", 128, 1, "a;b"},
    {girl, "$$;", 128, 1, "$"},
    {girl, "$$$$", 128, 1, "$$"},
    {girl, "$;;x", 128, 1, ";"},
    {girl, "$x", 128, 1, ""},
    {girl, "$1", 128, 1, ""},
    {girl, "$U", 128, 1, ""},
    {girl, "a$xb", 128, 1, "ab"},
    {girl, "ab$", 128, 1, "ab"},
    {girl, "$", 128, 1, ""},
    {girl, "$S", 128, 1, "\x81\x41"},
    {girl, "$s", 128, 1, " "},
    {girl, "a$ss", 128, 1, "a s"},
    {girl, "$T", 128, 1, "\t"},
    {girl, "$t", 128, 1, "\t"},
    {girl, "\x95\\$f", 128, 1, "\x95\\GIRL"},
    // A '$' takes the lead byte of a pair; its second byte stays alone.
    {girl, "$\x82\xa0", 128, 1, "\xa0"},
    {"PICTURE", "$e", 128, 1, ""},
    {"PICTURE", "$d", 128, 1, ""},
    {"PICTURE", "$p", 128, 1, ""},
    {"PICTURE", "$a", 128, 1, "PICTURE"},
    {"pic.mag", "$f", 128, 1, "pic"},
    {"pic.mag", "$e", 128, 1, ".mag"},
    {"LONGFILENAME.JPEG", "$a", 128, 1, "LONGFILE.JPE"},
    // The room holds the text and its terminator.
    {girl, "$e", 5, 1, ".MAG"},
    {girl, "$e", 4, 0, ""},
    {girl, "$S", 3, 1, "\x81\x41"},
    {girl, "$S", 2, 0, ""},
    {girl, "$$", 2, 1, "$"},
    {girl, "x$e", 5, 0, ""},
    {girl, "x$e", 6, 1, "x.MAG"},
    {girl, "ab", 3, 1, "ab"},
    {girl, "ab", 2, 0, ""},
    {girl, "ab;cd", 3, 1, "ab"},
    {girl, "ab;cd", 2, 0, ""},
    {girl, "", 0, 0, ""},
    {girl, "", 1, 1, ""},
    {girl, "$x", 1, 1, ""},
    {"PICTURE", "$e$d$p", 1, 1, ""},
    {girl, "$a", 16, 1, "C:\\PIC\\GIRL.MAG"},
    {girl, "$a", 15, 0, ""},
    {longest, "$a", 80, 1, longest},
    {longest, "$a", 79, 0, ""},
    {longest, "$p", 66, 1, longest.substr(2, 65)},
    {longest, "$a$a", 128, 0, ""},
    {longest, "$a;$a", 128, 1, longest},
};

class macro_table : public platform_table<macro_case> {};

TEST_P(macro_table, expands_within_the_room)
{
    const macro_case &c = GetParam();
    launch_state.target_name = c.file.c_str();
    // Larger than the greatest room, 128, so a write past the room still lands in the array and
    // the loop below can find it.
    char area[256];
    memset(area, poison, sizeof area);
    memcpy(area, c.token.c_str(), c.token.size() + 1);
    // The token itself can reach past the room ("ab;cd" with room 3), so the bytes there are
    // compared with this copy and not with the poison value.
    char before[sizeof area];
    memcpy(before, area, sizeof area);

    EXPECT_EQ(expand_token(area, c.room), c.result) << shown(c.token) << " room " << c.room;
    if (c.result) {
        EXPECT_EQ(shown(area), shown(c.text)) << shown(c.token);
    }
    // With room 0 this starts at the first byte: the call may then write nothing at all.
    for (int i = c.room; i < (int)sizeof area; ++i)
        ASSERT_EQ(area[i], before[i]) << shown(c.token) << " wrote at " << i;
    EXPECT_EQ(fake().err, "");
}

INSTANTIATE_TEST_SUITE_P(tokens, macro_table, ::testing::ValuesIn(macro_cases),
                         named(macro_cases, [](const macro_case &c) {
                             // Google Test wants unique names, and a token alone is not unique:
                             // "$e" comes with two files and, for the same file, with rooms 128, 5
                             // and 4.
                             return spelled(c.token) + "_for_" + spelled(c.file) + "_room_" +
                                    std::to_string(c.room);
                         }));

// Every call takes its values from the file name as it is now.
TEST_F(macro, values_do_not_carry_over)
{
    char area[16];
    launch_state.target_name = "A:\\X.B";
    strcpy(area, "$a");
    ASSERT_EQ(expand_token(area, sizeof area), 1);
    EXPECT_STREQ(area, "A:\\X.B");
    // "Y" has no drive, directory or extension, so parts kept from the first call would show up as
    // "A:\Y.B".
    launch_state.target_name = "Y";
    strcpy(area, "$d$p$f$e");
    ASSERT_EQ(expand_token(area, sizeof area), 1);
    EXPECT_STREQ(area, "Y");
}

}  // namespace
