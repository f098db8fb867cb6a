// Splitting and joining DOS path names.

#include <gtest/gtest.h>

#include <string>

#include "config.h"
#include "row_names.h"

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
    // A second byte in the lead-byte range (8E 9A) closes its pair: the
    // backslash behind it stands alone.
    {"C:\\\x8E\x9A\\A.TXT", "C:", "\\\x8E\x9A\\", "A", ".TXT"},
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

INSTANTIATE_TEST_SUITE_P(examples, split_table, ::testing::ValuesIn(split_cases),
                         named(split_cases, [](const split_case &c) { return spelled(c.text); }));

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
    unsigned size;  // of the buffer
    const char *drive, *dir, *name, *ext;
    const char *result;  // null: nothing may be written at all
};

const merge_case merge_cases[] = {
    {path_buffer_size, "C:", "\\PIC\\", "GIRL", ".MAG", "C:\\PIC\\GIRL.MAG"},
    {path_buffer_size, "C:", "\\PIC", "GIRL", ".MAG", "C:\\PIC\\GIRL.MAG"},
    {path_buffer_size, "C:", "\\\x95\x5c", "A", ".TXT", "C:\\\x95\x5c\\A.TXT"},
    {path_buffer_size, "C:", "DIR/", "A", "", "C:DIR/A"},
    {path_buffer_size, "C", "", "VXM", ".cfg", "C:VXM.cfg"},
    {path_buffer_size, "CD", "", "VXM", ".cfg", "C:VXM.cfg"},
    {path_buffer_size, "", "", "VXM", ".cfg", "VXM.cfg"},
    {path_buffer_size, "C:", "", "VXM", "CFG", "C:VXMCFG"},
    // A buffer too small for the join: a size of 0 used to wrap the limit
    // to 65535 and write the whole join and a terminator.
    {0, "C:", "\\PIC\\", "GIRL", ".MAG", nullptr},
    {0, "", "", "", "", nullptr},
    {1, "C:", "\\PIC\\", "GIRL", ".MAG", ""},
    {2, "C:", "\\PIC\\", "GIRL", ".MAG", "C"},
    {3, "C:", "\\PIC", "GIRL", ".MAG", "C:"},
    {4, "C:", "\\PIC", "GIRL", ".MAG", "C:\\"},
};

class merge_table : public ::testing::TestWithParam<merge_case> {};

TEST_P(merge_table, joins_the_parts_within_the_size)
{
    enum { guard = 0xA5, guard_bytes = 16 };
    const merge_case &c = GetParam();
    unsigned char out[path_buffer_size + guard_bytes];
    memset(out, guard, sizeof out);
    merge_file_name((char *)out, (u16)c.size, c.drive, c.dir, c.name, c.ext);
    for (size_t i = c.size; i < sizeof out; ++i)
        EXPECT_EQ(out[i], guard) << "byte " << i << " written for size " << c.size;
    if (c.result != nullptr) {
        EXPECT_STREQ((const char *)out, c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(examples, merge_table, ::testing::ValuesIn(merge_cases),
                         named(merge_cases, [](const merge_case &c) {
                             return spelled({c.drive, c.dir, c.name, c.ext}) + "_in_" +
                                    std::to_string(c.size);
                         }));

TEST(merge, never_writes_past_its_buffer)
{
    char out[12];
    memset(out, 0x55, sizeof out);
    merge_file_name(out, 10, "C:", "\\LONGDIR\\", "NAME", ".EXT");
    EXPECT_STREQ(out, "C:\\LONGDI");
    EXPECT_EQ(out[10], 0x55);
}

}  // namespace
