// Which configuration file is opened, and which one a failure names.

#include "fixture.h"
#include "platform.h"

namespace {

class location : public platform_test {};

struct location_case {
    const char *what;
    int drive;               // current drive, 1 = A:
    const char *cwd;         // its directory, "" for the root
    const char *program;     // the program's own path, or none
    const char *config;      // the -f name, or none
    std::vector<std::string> files;
    const char *opened;      // the file read, or none
    const char *missing;     // the path the message names, or none
};

const char *const tools_vxm = "C:\\TOOLS\\VXM.EXE";

const location_case location_cases[] = {
    // The current directory first, the program's second.
    {"the current directory first",
     3, "\\WORK", tools_vxm, nullptr, {"C:\\WORK\\VXM.cfg", "C:\\TOOLS\\VXM.cfg"},
     "C:\\WORK\\VXM.cfg", nullptr},
    {"the program directory second",
     3, "\\WORK", tools_vxm, nullptr, {"C:\\TOOLS\\VXM.cfg"}, "C:\\TOOLS\\VXM.cfg", nullptr},
    {"neither: the program directory named",
     3, "\\WORK", tools_vxm, nullptr, {}, nullptr, "C:\\TOOLS\\VXM.cfg"},
    {"a current subdirectory",
     3, "\\WORK\\PIC", tools_vxm, nullptr, {"C:\\WORK\\PIC\\VXM.cfg"},
     "C:\\WORK\\PIC\\VXM.cfg", nullptr},
    {"the current directory is the program directory",
     3, "\\TOOLS", tools_vxm, nullptr, {}, nullptr, "C:\\TOOLS\\VXM.cfg"},
    // At a root the directory already ends in its backslash.
    {"a current root",
     1, "", tools_vxm, nullptr, {"A:\\VXM.cfg", "C:\\TOOLS\\VXM.cfg"}, "A:\\VXM.cfg", nullptr},
    {"a program at a root",
     1, "", "A:\\VXM.COM", nullptr, {}, nullptr, "A:\\VXM.cfg"},
    // The name as the system wrote it, ".cfg" in lower case.
    {"a lower case program path",
     3, "\\WORK", "c:\\tools\\vxm.exe", nullptr, {}, nullptr, "c:\\tools\\vxm.cfg"},
    {"a program path without a directory",
     3, "\\WORK", "VXM.EXE", nullptr, {}, nullptr, "VXM.cfg"},
    {"a program path without a directory found",
     3, "\\WORK", "VXM.EXE", nullptr, {"VXM.cfg"}, "VXM.cfg", nullptr},
    // A bare -f name only in the program's directory, split and joined.
    {"bare -f not in the current directory",
     3, "\\WORK", tools_vxm, "MY.CNF", {"C:\\WORK\\MY.CNF", "MY.CNF"}, nullptr,
     "C:\\TOOLS\\MY.CNF"},
    {"bare -f in the program directory",
     3, "\\WORK", tools_vxm, "MY.CNF", {"C:\\WORK\\MY.CNF", "C:\\TOOLS\\MY.CNF"},
     "C:\\TOOLS\\MY.CNF", nullptr},
    {"bare -f not the default name",
     3, "\\WORK", tools_vxm, "MY.CNF", {"C:\\WORK\\VXM.cfg"}, nullptr, "C:\\TOOLS\\MY.CNF"},
    {"bare -f gets no extension",
     3, "\\WORK", tools_vxm, "MY", {"C:\\TOOLS\\MY.cfg", "C:\\TOOLS\\MY"}, "C:\\TOOLS\\MY",
     nullptr},
    {"bare -f gets no extension missing",
     3, "\\WORK", tools_vxm, "MY", {"C:\\TOOLS\\MY.cfg"}, nullptr, "C:\\TOOLS\\MY"},
    {"bare -f cut to 8.3 missing",
     3, "\\WORK", tools_vxm, "VERYLONGNAME.CONFIG", {}, nullptr, "C:\\TOOLS\\VERYLONG.CON"},
    {"bare -f cut to 8.3 found",
     3, "\\WORK", tools_vxm, "VERYLONGNAME.CONFIG", {"C:\\TOOLS\\VERYLONG.CON"},
     "C:\\TOOLS\\VERYLONG.CON", nullptr},
    // A -f name with a drive or a directory is opened as written.
    {"-f with a relative directory found",
     3, "\\WORK", tools_vxm, ".\\MY.CNF", {".\\MY.CNF"}, ".\\MY.CNF", nullptr},
    {"-f with a relative directory missing",
     3, "\\WORK", tools_vxm, ".\\MY.CNF", {"C:\\TOOLS\\MY.CNF"}, nullptr, ".\\MY.CNF"},
    {"-f with a drive found",
     3, "\\WORK", tools_vxm, "C:MY.CNF", {"C:MY.CNF"}, "C:MY.CNF", nullptr},
    {"-f with a drive missing",
     3, "\\WORK", tools_vxm, "C:MY.CNF", {}, nullptr, "C:MY.CNF"},
    {"-f with a drive and directory found",
     3, "\\WORK", tools_vxm, "D:\\ETC\\MY.CNF", {"D:\\ETC\\MY.CNF"}, "D:\\ETC\\MY.CNF",
     nullptr},
    {"-f with a drive and directory kept whole",
     3, "\\WORK", tools_vxm, "D:\\ETC\\VERYLONGNAME.CONFIG", {}, nullptr,
     "D:\\ETC\\VERYLONGNAME.CONFIG"},
    // An empty -f name counts as none.
    {"empty -f found in the current directory",
     3, "\\WORK", tools_vxm, "", {"C:\\WORK\\VXM.cfg"}, "C:\\WORK\\VXM.cfg", nullptr},
    {"empty -f missing",
     3, "\\WORK", tools_vxm, "", {}, nullptr, "C:\\TOOLS\\VXM.cfg"},
    // An empty program path: no drive, directory or name of its own.
    {"empty program path bare -f found",
     3, "\\WORK", "", "MY.CNF", {"MY.CNF"}, "MY.CNF", nullptr},
    {"empty program path bare -f not searched in the current directory",
     3, "\\WORK", "", "MY.CNF", {"C:\\WORK\\MY.CNF"}, nullptr, "MY.CNF"},
    {"empty program path the current directory first",
     3, "\\WORK", "", nullptr, {"C:\\WORK\\.cfg", ".cfg"}, "C:\\WORK\\.cfg", nullptr},
    {"empty program path then the name alone", 3, "\\WORK", "", nullptr, {".cfg"}, ".cfg", nullptr},
    {"empty program path nothing found", 3, "\\WORK", "", nullptr, {}, nullptr, ".cfg"},
    // No program path at all: only the current directory is searched.
    {"no program path the current directory alone",
     3, "\\WORK", nullptr, nullptr, {".cfg"}, nullptr, "C:\\WORK\\.cfg"},
};

class location_table : public platform_table<location_case> {};

TEST_P(location_table, opens_by_the_search_order)
{
    const location_case &c = GetParam();
    fake().current_drive = c.drive;
    fake().cwd[c.drive] = c.cwd;
    for (auto &f : c.files)
        fake_add_file(f, f);  // each file holds its own path
    launch_state.config_name = c.config;

    text_stream *s = open_config(c.program);
    if (c.opened) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(rest_of(s), c.opened);
    } else {
        EXPECT_EQ(s, nullptr);
    }
    EXPECT_EQ(fake().err, c.missing ? msg::config_missing(c.missing) : "");
    EXPECT_EQ(fake().out, "");
}

INSTANTIATE_TEST_SUITE_P(searches, location_table, ::testing::ValuesIn(location_cases),
                         named(location_cases));

// A failed directory query is not in the search order: the program's
// directory is still tried.
TEST_F(location, a_failed_directory_query_leaves_the_program_directory)
{
    fake().cwd_fails = true;
    fake_add_file("C:\\TOOLS\\VXM.cfg", "tools");
    text_stream *s = open_config(tools_vxm);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rest_of(s), "tools");
}

TEST_F(location, a_failed_directory_query_then_names_the_program_directory)
{
    fake().cwd_fails = true;
    EXPECT_EQ(open_config(tools_vxm), nullptr);
    EXPECT_EQ(fake().err, msg::config_missing("C:\\TOOLS\\VXM.cfg"));
}

TEST_F(location, the_longest_current_directory_fits)
{
    // "C:\" and 64 bytes of directory, then "\VXM.cfg": 75 bytes.
    std::string dir = "\\" + std::string(30, 'D') + "\\" + std::string(33, 'E');
    fake().cwd[3] = dir;
    std::string path = "C:" + dir + "\\VXM.cfg";
    fake_add_file(path, "deep");
    text_stream *s = open_config(tools_vxm);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rest_of(s), "deep");
}

TEST_F(location, missing_config_message_has_no_line_end)
{
    report_missing_config("A:\\X.cfg");
    EXPECT_EQ(fake().err, msg::config_missing("A:\\X.cfg"));
    EXPECT_EQ(fake().err.back(), '.');
}


// A character device is no configuration: it counts as missing, the next
// candidate is tried, and its handle is closed again.
struct device_case {
    const char *what;
    const char *config;                // the -f name, or none
    std::vector<std::string> devices;  // paths that open as a device
    std::vector<std::string> files;
    const char *opened;                // the file read, or none
    const char *missing;               // the path the message names, or none
};

const device_case device_cases[] = {
    {"-f NUL", "NUL", {"C:\\TOOLS\\NUL"}, {}, nullptr, "C:\\TOOLS\\NUL"},
    {"-f CON, also a file", "CON", {"C:\\TOOLS\\CON"}, {"C:\\TOOLS\\CON"}, nullptr, "C:\\TOOLS\\CON"},
    {"-f AUX.CFG", "AUX.CFG", {"C:\\TOOLS\\AUX.CFG"}, {}, nullptr, "C:\\TOOLS\\AUX.CFG"},
    {"-f with a directory to NUL", "C:\\ETC\\NUL", {"C:\\ETC\\NUL"}, {}, nullptr, "C:\\ETC\\NUL"},
    // Without -f: a device in the current directory gives way to the
    // program's directory, and one there is reported.
    {"a device in the current directory gives way", nullptr, {"C:\\WORK\\VXM.cfg"}, {"C:\\TOOLS\\VXM.cfg"}, "C:\\TOOLS\\VXM.cfg", nullptr},
    {"devices in both places: the program directory is named", nullptr, {"C:\\WORK\\VXM.cfg", "C:\\TOOLS\\VXM.cfg"}, {}, nullptr, "C:\\TOOLS\\VXM.cfg"},
    {"a device beside the program", nullptr, {"C:\\TOOLS\\VXM.cfg"}, {}, nullptr, "C:\\TOOLS\\VXM.cfg"},
};

class device_table : public platform_table<device_case> {};

TEST_P(device_table, counts_as_missing)
{
    const device_case &c = GetParam();
    fake().cwd[3] = "\\WORK";
    for (auto &d : c.devices)
        fake_add_device(d, std::string(600, '\0'));
    for (auto &f : c.files)
        fake_add_file(f, f);
    launch_state.config_name = c.config;

    text_stream *s = open_config(tools_vxm);
    if (c.opened) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(rest_of(s), c.opened);
        EXPECT_EQ(fake_open_handles(), 1);
    } else {
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(fake_open_handles(), 0);
    }
    EXPECT_EQ(fake().err, c.missing ? msg::config_missing(c.missing) : "");
}

INSTANTIATE_TEST_SUITE_P(devices, device_table, ::testing::ValuesIn(device_cases),
                         named(device_cases));

// DOS fails the directory query with a buffer too small for the longest
// directory, whatever the directory is; so does the stand-in.
TEST_F(location, the_directory_query_needs_67_bytes)
{
    fake().cwd[3] = "\\W";
    char buffer[80];
    memset(buffer, poison, sizeof buffer);
    EXPECT_EQ(sys_current_dir(0, buffer, 66), 0);
    EXPECT_EQ((u8)buffer[0], poison);
    EXPECT_NE(sys_current_dir(0, buffer, 67), 0);
    EXPECT_STREQ(buffer, "C:\\W");
}

}  // namespace
