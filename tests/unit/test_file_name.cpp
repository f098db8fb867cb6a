// Splitting and joining DOS path names.

#include <gtest/gtest.h>

#include <string>

#include "config.h"

namespace {

struct split_case {
    const char *text, *drive, *dir, *name, *ext;
};

const split_case split_cases[] = {
    {"C:\\PIC\\GIRL.MAG", "C:", "\\PIC\\", "GIRL", ".MAG"},
    {"C:/PIC/GIRL.MAG", "C:", "/PIC/", "GIRL", ".MAG"},
    {"  GIRL.MAG", "", "", "GIRL", ".MAG"},
    {"C:GIRL.MAG", "C:", "", "GIRL", ".MAG"},
    {"C:", "C:", "", "", ""},
    {"C:\\", "C:", "\\", "", ""},
    {"\\PIC\\", "", "\\PIC\\", "", ""},
    {"DIR.EXT\\NAME", "", "DIR.EXT\\", "NAME", ""},
    {"A.B.C", "", "", "A.B", ".C"},
    {"NAME.", "", "", "NAME", "."},
    {"FOO..", "", "", "FOO.", "."},
    {".", "", ".", "", ""},
    {"..", "", "..", "", ""},
    {"C:\\PIC\\..", "C:", "\\PIC\\..", "", ""},
    {"X:.", "X:", ".", "", ""},
    {".MAG", "", "", "", ".MAG"},
    {"*.*", "", "", "*", ".*"},
    {"AB:C.TXT", "", "", "AB:C", ".TXT"},
    {"LONGFILENAME.JPEG", "", "", "LONGFILE", ".JPE"},
    {"A.C ", "", "", "A", ".C "},
    {"GIRL.MAG ", "", "", "GIRL", ".MAG"},
    {"\tA.B", "", "", "\tA", ".B"},
    {"C:\\DATA\\\x95\x5c", "C:", "\\DATA\\", "\x95\x5c", ""},
    {"\x95\x5c\x95\x5c", "", "", "\x95\x5c\x95\x5c", ""},
    // A final period behind a pair whose second byte is 0x5C: the pair is
    // no separator, so the period is the extension.
    {"\x95\x5c.", "", "", "\x95\x5c", "."},
    {"\x95\x5c..", "", "", "\x95\x5c.", "."},
    {"C:\\DATA\\\x95\x5c.", "C:", "\\DATA\\", "\x95\x5c", "."},
    {"A\x95\x5c.", "", "", "A\x95\x5c", "."},
    // A backslash that stands alone still ends the component.
    {"\x95\x5c\\.", "", "\x95\x5c\\.", "", ""},
    {"\x95\x5c\\..", "", "\x95\x5c\\..", "", ""},
    {"\x95" "A\\.", "", "\x95" "A\\.", "", ""},
    {"", "", "", "", ""},
    {"   ", "", "", "", ""},
    // A lead byte before a colon: reached before the name, it is a pair.
    {"\x81:AB", "", "", "\x81:AB", ""},
    // ... but taken as a drive once a separator found the name.
    {"\x81:\\AB", "\x81:", "\\", "AB", ""},
};

void PrintTo(const split_case &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class split_table : public ::testing::TestWithParam<split_case> {};

TEST_P(split_table, gives_the_parts)
{
    const split_case &c = GetParam();
    file_name_parts parts;
    memset(&parts, 0x55, sizeof parts);
    split_file_name(c.text, &parts);
    EXPECT_STREQ(parts.drive, c.drive) << c.text;
    EXPECT_STREQ(parts.dir, c.dir) << c.text;
    EXPECT_STREQ(parts.name, c.name) << c.text;
    EXPECT_STREQ(parts.ext, c.ext) << c.text;
}

INSTANTIATE_TEST_SUITE_P(examples, split_table, ::testing::ValuesIn(split_cases));

TEST(split, clips_the_text_to_80_bytes)
{
    // 76 bytes of directory, then "AB.TXT": the text ends after "AB.T".
    std::string dir = "\\" + std::string(74, 'D') + "\\";
    std::string text = dir + "AB.TXT";
    file_name_parts parts;
    split_file_name(text.c_str(), &parts);
    EXPECT_EQ(std::string(parts.dir), dir.substr(0, 65));
    EXPECT_STREQ(parts.name, "AB");
    EXPECT_STREQ(parts.ext, ".T");
}

TEST(split, cuts_parts_within_their_fields)
{
    std::string text = std::string(70, 'X') + "\\" + std::string(9, 'N');
    file_name_parts parts;
    split_file_name(text.c_str(), &parts);
    EXPECT_EQ(std::string(parts.dir), std::string(65, 'X'));
    EXPECT_EQ(std::string(parts.name), std::string(8, 'N'));
}

struct merge_case {
    const char *drive, *dir, *name, *ext, *result;
};

const merge_case merge_cases[] = {
    {"C:", "\\PIC\\", "GIRL", ".MAG", "C:\\PIC\\GIRL.MAG"},
    {"C:", "\\PIC", "GIRL", ".MAG", "C:\\PIC\\GIRL.MAG"},
    {"C:", "\\\x95\x5c", "A", ".TXT", "C:\\\x95\x5c\\A.TXT"},
    {"C:", "DIR/", "A", "", "C:DIR/A"},
    {"C", "", "VXM", ".cfg", "C:VXM.cfg"},
    {"CD", "", "VXM", ".cfg", "C:VXM.cfg"},
    {"", "", "VXM", ".cfg", "VXM.cfg"},
    {"C:", "", "VXM", "CFG", "C:VXMCFG"},
};

void PrintTo(const merge_case &c, std::ostream *os) { *os << '"' << c.result << '"'; }

class merge_table : public ::testing::TestWithParam<merge_case> {};

TEST_P(merge_table, joins_the_parts)
{
    const merge_case &c = GetParam();
    char out[path_buffer_size];
    merge_file_name(out, sizeof out, c.drive, c.dir, c.name, c.ext);
    EXPECT_STREQ(out, c.result);
}

INSTANTIATE_TEST_SUITE_P(examples, merge_table, ::testing::ValuesIn(merge_cases));

TEST(merge, never_writes_past_its_buffer)
{
    char out[12];
    memset(out, 0x55, sizeof out);
    merge_file_name(out, 10, "C:", "\\LONGDIR\\", "NAME", ".EXT");
    EXPECT_STREQ(out, "C:\\LONGDI");
    EXPECT_EQ(out[10], 0x55);
}

}  // namespace
