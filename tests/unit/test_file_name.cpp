// Splitting and joining DOS path names.

#include <gtest/gtest.h>

#include <string>

#include "config.h"
#include "row_names.h"

namespace {

struct split_case {
    const char *what;
    const char *text, *drive, *dir, *name, *ext;
};

const split_case split_cases[] = {
    {"C_colon_bs_PIC_bs_GIRL_dot_MAG", "C:\\PIC\\GIRL.MAG", "C:", "\\PIC\\", "GIRL", ".MAG"},
    {"C_colon_sl_PIC_sl_GIRL_dot_MAG", "C:/PIC/GIRL.MAG", "C:", "/PIC/", "GIRL", ".MAG"},
    {"sp_sp_GIRL_dot_MAG", "  GIRL.MAG", "", "", "GIRL", ".MAG"},
    {"C_colon_GIRL_dot_MAG", "C:GIRL.MAG", "C:", "", "GIRL", ".MAG"},
    {"C_colon", "C:", "C:", "", "", ""},
    {"C_colon_bs", "C:\\", "C:", "\\", "", ""},
    {"bs_PIC_bs", "\\PIC\\", "", "\\PIC\\", "", ""},
    {"DIR_dot_EXT_bs_NAME", "DIR.EXT\\NAME", "", "DIR.EXT\\", "NAME", ""},
    {"A_dot_B_dot_C", "A.B.C", "", "", "A.B", ".C"},
    {"NAME_dot", "NAME.", "", "", "NAME", "."},
    {"FOO_dot_dot", "FOO..", "", "", "FOO.", "."},
    {"dot", ".", "", ".", "", ""},
    {"dot_dot", "..", "", "..", "", ""},
    {"C_colon_bs_PIC_bs_dot_dot", "C:\\PIC\\..", "C:", "\\PIC\\..", "", ""},
    {"X_colon_dot", "X:.", "X:", ".", "", ""},
    {"dot_MAG", ".MAG", "", "", "", ".MAG"},
    {"star_dot_star", "*.*", "", "", "*", ".*"},
    {"AB_colon_C_dot_TXT", "AB:C.TXT", "", "", "AB:C", ".TXT"},
    {"LONGFILENAME_dot_JPEG", "LONGFILENAME.JPEG", "", "", "LONGFILE", ".JPE"},
    {"A_dot_C_sp", "A.C ", "", "", "A", ".C "},
    {"GIRL_dot_MAG_sp", "GIRL.MAG ", "", "", "GIRL", ".MAG"},
    {"tab_A_dot_B", "\tA.B", "", "", "\tA", ".B"},
    {"C_colon_bs_DATA_bs_x95_bs", "C:\\DATA\\\x95\x5c", "C:", "\\DATA\\", "\x95\x5c", ""},
    {"x95_bs_x95_bs", "\x95\x5c\x95\x5c", "", "", "\x95\x5c\x95\x5c", ""},
    // A final period behind a pair whose second byte is 0x5C: the pair is
    // no separator, so the period is the extension.
    {"x95_bs_dot", "\x95\x5c.", "", "", "\x95\x5c", "."},
    {"x95_bs_dot_dot", "\x95\x5c..", "", "", "\x95\x5c.", "."},
    {"C_colon_bs_DATA_bs_x95_bs_dot", "C:\\DATA\\\x95\x5c.", "C:", "\\DATA\\", "\x95\x5c", "."},
    {"A_x95_bs_dot", "A\x95\x5c.", "", "", "A\x95\x5c", "."},
    // A backslash that stands alone still ends the component.
    {"x95_bs_bs_dot", "\x95\x5c\\.", "", "\x95\x5c\\.", "", ""},
    {"x95_bs_bs_dot_dot", "\x95\x5c\\..", "", "\x95\x5c\\..", "", ""},
    {"x95_A_bs_dot", "\x95" "A\\.", "", "\x95" "A\\.", "", ""},
    // A second byte in the lead-byte range (8E 9A) closes its pair: the
    // backslash behind it stands alone.
    {"C_colon_bs_x8E_x9A_bs_A_dot_TXT", "C:\\\x8E\x9A\\A.TXT", "C:", "\\\x8E\x9A\\", "A", ".TXT"},
    {"empty", "", "", "", "", ""},
    {"sp_sp_sp", "   ", "", "", "", ""},
    // A lead byte before a colon: reached before the name, it is a pair.
    {"x81_colon_AB", "\x81:AB", "", "", "\x81:AB", ""},
    // ... but taken as a drive once a separator found the name.
    {"x81_colon_bs_AB", "\x81:\\AB", "\x81:", "\\", "AB", ""},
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
                         named(split_cases));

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
    const char *what;
    unsigned size;  // of the buffer
    const char *drive, *dir, *name, *ext;
    const char *result;  // null: nothing may be written at all
};

const merge_case merge_cases[] = {
    {"C_colon bs_PIC_bs GIRL dot_MAG",
     path_buffer_size, "C:", "\\PIC\\", "GIRL", ".MAG", "C:\\PIC\\GIRL.MAG"},
    {"C_colon bs_PIC GIRL dot_MAG",
     path_buffer_size, "C:", "\\PIC", "GIRL", ".MAG", "C:\\PIC\\GIRL.MAG"},
    {"C_colon bs_x95_bs A dot_TXT",
     path_buffer_size, "C:", "\\\x95\x5c", "A", ".TXT", "C:\\\x95\x5c\\A.TXT"},
    {"C_colon DIR_sl A empty", path_buffer_size, "C:", "DIR/", "A", "", "C:DIR/A"},
    {"C empty VXM dot_cfg", path_buffer_size, "C", "", "VXM", ".cfg", "C:VXM.cfg"},
    {"CD empty VXM dot_cfg", path_buffer_size, "CD", "", "VXM", ".cfg", "C:VXM.cfg"},
    {"empty empty VXM dot_cfg", path_buffer_size, "", "", "VXM", ".cfg", "VXM.cfg"},
    {"C_colon empty VXM CFG", path_buffer_size, "C:", "", "VXM", "CFG", "C:VXMCFG"},
    // A buffer too small for the join: a size of 0 used to wrap the limit
    // to 65535 and write the whole join and a terminator.
    {"size 0", 0, "C:", "\\PIC\\", "GIRL", ".MAG", nullptr},
    {"size 0 empty parts", 0, "", "", "", "", nullptr},
    {"size 1", 1, "C:", "\\PIC\\", "GIRL", ".MAG", ""},
    {"size 2", 2, "C:", "\\PIC\\", "GIRL", ".MAG", "C"},
    {"size 3 no separator", 3, "C:", "\\PIC", "GIRL", ".MAG", "C:"},
    {"size 4 no separator", 4, "C:", "\\PIC", "GIRL", ".MAG", "C:\\"},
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
                         named(merge_cases));

TEST(merge, never_writes_past_its_buffer)
{
    char out[12];
    memset(out, 0x55, sizeof out);
    merge_file_name(out, 10, "C:", "\\LONGDIR\\", "NAME", ".EXT");
    EXPECT_STREQ(out, "C:\\LONGDI");
    EXPECT_EQ(out[10], 0x55);
}

}  // namespace
