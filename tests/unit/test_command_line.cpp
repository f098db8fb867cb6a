// Gathering one command line into the argument area and list.

#include "fixture.h"

namespace {

class command_line : public platform_test {};

const char *const girl = "C:\\PIC\\GIRL.MAG";
const std::string longest = "C:\\" + std::string(63, 'D') + "\\NAMENAME.EXT";  // 79 bytes

std::string words(int from, int count)
{
    std::string r;
    for (int i = from; i < from + count; ++i)
        r += (i > from ? " a" : "a") + std::to_string(i);
    return r;
}

std::vector<std::string> word_list(int from, int count)
{
    std::vector<std::string> r;
    for (int i = from; i < from + count; ++i)
        r.push_back("a" + std::to_string(i));
    return r;
}

std::vector<std::string> plus(std::vector<std::string> v, const std::string &last)
{
    v.push_back(last);
    return v;
}

// The driver's list with guard entries on both sides, and an area with
// room behind its 128 bytes, all poisoned.
struct reading {
    const char *list[arg_list_size + 4];
    char area[arg_area_size + 32];
    const char *const guard = reinterpret_cast<const char *>(0x5555);

    reading()
    {
        for (auto &e : list)
            e = guard;
        memset(area, poison, sizeof area);
    }
    const char **first() { return list + arg_first_token; }

    // Checks the list's shape and returns its tokens.
    std::vector<std::string> tokens()
    {
        std::vector<std::string> r;
        EXPECT_EQ(list[0], guard);
        EXPECT_EQ(list[1], guard);
        for (int i = arg_list_size; i < arg_list_size + 4; ++i)
            EXPECT_EQ(list[i], guard) << "written beyond the list at " << i;
        for (int i = (int)arg_area_size; i < (int)sizeof area; ++i)
            EXPECT_EQ((u8)area[i], poison) << "written beyond the area at " << i;
        int i = arg_first_token;
        for (; i < arg_list_size && list[i] != nullptr; ++i) {
            const char *t = list[i];
            if (t < area || t >= area + arg_area_size) {
                ADD_FAILURE() << "entry " << i << " points outside the area";
                return r;
            }
            const char *end = (const char *)memchr(t, 0, area + arg_area_size - t);
            if (end == nullptr) {
                ADD_FAILURE() << "entry " << i << " has no terminator in the area";
                return r;
            }
            r.push_back(std::string(t, end));
        }
        EXPECT_LT(i, arg_list_size) << "no null entry";
        return r;
    }
};

struct line_case {
    std::string name;  // the file name
    std::string text;  // from the blanks behind the pattern on
    std::vector<std::string> tokens;
    int result;
    std::string rest;
    std::string err;
};

const std::string p100 = std::string(100, 'p');

const line_case line_cases[] = {
    {girl, "view $a\nnext", {"view", girl}, 1, "next", ""},
    {girl, "  view  $a  \nnext", {"view", girl}, 1, "next", ""},
    {girl, "view $a ; show it\nnext", {"view", girl, ""}, 1, "next", ""},
    {girl, "view $a;x /s\nnext", {"view", girl, "/s"}, 1, "next", ""},
    {girl, "; comment\nnext", {""}, 1, "next", ""},
    {"PICTURE", "conv $e /q\nnext", {"conv", ""}, 1, "next", ""},
    {girl, "view $x /q\nnext", {"view", ""}, 1, "next", ""},
    {girl, "   \nnext", {""}, 1, "next", ""},
    {girl, "\nnext", {""}, 1, "next", ""},
    {girl, "view $a", {"view", girl}, 1, "", ""},
    {girl, "view $a   ", {"view", girl}, 1, "", ""},
    {girl, "view ;", {"view", ""}, 1, "", ""},
    {girl, "", {}, 0, "", ""},
    {girl, "view\r\n  next", {"view"}, 1, "  next", ""},
    // A full-width space behind a token separates; behind a blank it is
    // an empty token, which ends the command line.
    {girl, "view\x81\x40/s\nnext", {"view", "/s"}, 1, "next", ""},
    {girl, "view \x81\x40/s\nnext", {"view", ""}, 1, "next", ""},
    {girl, "\x81\x40view\nnext", {""}, 1, "next", ""},
    // A token that cannot be read ends the line where reading stopped.
    {girl, "view " + std::string(130, 'X') + "\nnext", {"view"}, 1, "next", ""},
    {girl, "view " + std::string(130, 'X') + " more\n  next", {"view"}, 1, "  next", ""},
    {girl, std::string(127, 'T') + "\nnext", {std::string(127, 'T')}, 1, "next", ""},
    {girl, std::string(128, 'U') + "\nnext", {}, 0, "next", ""},
    {girl, std::string(129, 'U') + " x\nnext", {}, 0, "next", ""},
    {girl, std::string(128, 'U') + "  x y\n  next", {}, 0, "  next", ""},
    {girl, p100 + " " + std::string(26, 'q') + "\nnext", {p100, std::string(26, 'q')}, 1, "next",
     ""},
    {girl, p100 + " " + std::string(27, 'q') + "\nnext", {p100}, 1, "next", ""},
    {girl, p100 + " " + std::string(27, 'q') + " r\n  next", {p100}, 1, "  next", ""},
    // A pair that does not fit: the cut falls after its second byte.
    {girl, std::string(126, 'T') + "\x95\x5c  x\nnext", {}, 0, "next", ""},
    {girl, "view \x82", {"view"}, 1, "", msg::bad_character},
    {girl, "\x82", {}, 0, "", msg::bad_character},
    // The area exactly full: no further token is read, not even an empty
    // one whose terminator would fall outside.
    {girl, p100 + " " + std::string(26, 'q') + " X\nnext", {p100, std::string(26, 'q')}, 1, "next",
     ""},
    {girl, p100 + " " + std::string(26, 'q') + " \x81\x40X\nnext", {p100, std::string(26, 'q')}, 1,
     "next", ""},
    {girl, p100 + " " + std::string(26, 'q') + "  \n  next", {p100, std::string(26, 'q')}, 1,
     "  next", ""},
    // An expansion that does not fit: the list closes behind the tokens
    // before it, and the rest of its line is dropped.
    {longest, std::string(60, 'p') + " $a more\nnext", {std::string(60, 'p')}, 0, "next", ""},
    {longest, "$a$a x\nnext", {}, 0, "next", ""},
    {longest, std::string(60, 'p') + " $a   more\n  next", {std::string(60, 'p')}, 0, "  next", ""},
    {longest, std::string(47, 'p') + " $a\nnext", {std::string(47, 'p'), longest}, 1, "next", ""},
    {longest, std::string(48, 'p') + " $a\nnext", {std::string(48, 'p')}, 0, "next", ""},
    // 17 tokens fill the list; the rest of a longer line is passed over.
    {girl, words(0, 17) + "\nnext", word_list(0, 17), 1, "next", ""},
    {girl, words(0, 17) + "  \nnext", word_list(0, 17), 1, "next", ""},
    {girl, words(0, 17), word_list(0, 17), 1, "", ""},
    {girl, words(0, 18) + "\nnext", word_list(0, 17), 1, "next", ""},
    {girl, words(0, 40) + "\n  next", word_list(0, 17), 1, "  next", ""},
    {girl, words(0, 17) + "   x  y\n  next", word_list(0, 17), 1, "  next", ""},
    {girl, words(0, 17) + " ;c\nnext", word_list(0, 17), 1, "next", ""},
    {girl, words(0, 16) + " ;c\nnext", plus(word_list(0, 16), ""), 1, "next", ""},
};

class command_line_table : public platform_table<line_case> {};

TEST_P(command_line_table, ends_and_leaves_the_stream)
{
    const line_case &c = GetParam();
    launch_state.target_name = c.name.c_str();
    text_stream *s = open_text(c.text);
    reading r;
    skip_blanks(s);  // as the driver does behind the pattern
    EXPECT_EQ(read_command_line(r.first(), r.area, s), c.result) << shown(c.text);
    std::vector<std::string> got = r.tokens();
    ASSERT_EQ(got.size(), c.tokens.size()) << shown(c.text);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(shown(got[i]), shown(c.tokens[i])) << shown(c.text) << " token " << i;
    EXPECT_EQ(shown(rest_of(s)), shown(c.rest)) << shown(c.text);
    EXPECT_EQ(shown(fake().err), shown(c.err));
}

INSTANTIATE_TEST_SUITE_P(endings, command_line_table, ::testing::ValuesIn(line_cases),
                         named(line_cases, [](const line_case &c) { return spelled(c.text); }));

TEST_F(command_line, tokens_lie_one_after_another_from_the_start)
{
    launch_state.target_name = girl;
    text_stream *s = open_text("view $a /x\n  b\n");
    reading r;
    read_command_line(r.first(), r.area, s);
    ASSERT_EQ(r.tokens().size(), 3u);
    EXPECT_EQ(r.list[2], r.area);
    EXPECT_EQ(r.list[3], r.area + 5);
    EXPECT_EQ(r.list[4], r.area + 5 + 16);
    EXPECT_EQ(r.list[5], nullptr);
}

TEST_F(command_line, the_next_command_line_overwrites_the_first)
{
    launch_state.target_name = girl;
    text_stream *s = open_text("first one two\n  second\n");
    reading r;
    ASSERT_EQ(read_command_line(r.first(), r.area, s), 1);
    EXPECT_EQ(skip_blanks(s), 2);
    ASSERT_EQ(read_command_line(r.first(), r.area, s), 1);
    std::vector<std::string> got = r.tokens();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "second");
    EXPECT_EQ(r.list[2], r.area);
    EXPECT_EQ(r.list[3], nullptr);
}

}  // namespace
