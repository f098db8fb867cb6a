// The entry lookup and the command-line reader on arbitrary configuration
// text, driven as the launcher drives them: find_entry, the blanks behind
// the pattern, then one command line for the pattern line and one for each
// indented line after it. Every list read must hold a null entry within
// its 20 entries, write nothing outside them, and refer only to tokens
// that lie whole inside arg_area, one behind the other. Each list is then
// started as a child, and the interpreter must receive as its command tail
// the list's entries from entry 1 on, each behind a blank, up to the first
// null or empty entry or the one that would pass 126 bytes.
// The file arrives in reads of a size that varies with the input, and
// read whole through a stream first it must give its bytes without
// carriage returns, up to the first Ctrl-Z.
//
// Input: the file name, a zero byte, the configuration bytes.

#include "config.h"
#include "fuzz_support.h"
#include "run.h"
#include "streams.h"
#include "texts.h"

namespace {

enum { guard_entries = 4 };

// Stands in the entries the reader must not touch.
char guard_mark;

void check_list(const char *const *slots)
{
    for (int i = 0; i < guard_entries + arg_first_token; ++i)
        fuzz_check(slots[i] == &guard_mark);
    for (int i = guard_entries + arg_list_size; i < 2 * guard_entries + arg_list_size; ++i)
        fuzz_check(slots[i] == &guard_mark);

    const char *const *list = slots + guard_entries;
    const char *area_end = arg_area + arg_area_size;
    const char *next_free = arg_area;
    int i = arg_first_token;
    for (; i < arg_list_size && list[i] != nullptr; ++i) {
        const char *token = list[i];
        fuzz_check(token >= next_free && token < area_end);
        fuzz_check(terminated_before(token, area_end));
        next_free = token + strlen(token) + 1;
    }
    fuzz_check(i < arg_list_size);
}

std::string expected_tail(const char *const *list)
{
    std::string text;
    for (int i = 1; list[i] != nullptr && list[i][0] != 0; ++i) {
        std::string piece = std::string(" ") + list[i];
        if (text.size() + piece.size() > tail_text_max)
            break;
        text += piece;
    }
    return std::string(1, (char)text.size()) + text + "\r";
}

void read_one_line(text_stream *s)
{
    const char *slots[2 * guard_entries + arg_list_size];
    for (auto &slot : slots)
        slot = &guard_mark;
    read_command_line(slots + guard_entries + arg_first_token, arg_area, s);
    check_list(slots);

    const char **list = slots + guard_entries;
    list[0] = interpreter_name;
    list[1] = text_switch_c;
    size_t starts = fake().starts.size();
    u8 status;
    fuzz_check(start_program(mode_child, interpreter_name, list, &status) == start_ok);
    fuzz_check(fake().starts.size() == starts + 1);
    fuzz_check(fake().starts.back().tail == expected_tail(list));
}

void check_text_mode(const std::string &bytes)
{
    std::string expected;
    for (char c : bytes) {
        if (c == 0x1A)
            break;
        if (c != '\r')
            expected += c;
    }
    static text_stream s;
    fuzz_check(stream_open(&s, "C:\\WORK\\VXM.cfg"));
    std::string got;
    for (i16 c = stream_get(&s); c != stream_end; c = stream_get(&s))
        got += (char)c;
    fuzz_check(got == expected);
    fuzz_check(stream_eof(&s));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_input in{data, size, 0};
    fresh_start();
    std::string name = in.segment();
    std::string config = in.rest();
    fake_add_file("C:\\WORK\\VXM.cfg", config);
    fake().read_chunk = 1 + (int)(size % 600);
    check_text_mode(config);
    fake_add_file("C:\\COMMAND.COM", "");
    fake().env = {"COMSPEC=C:\\COMMAND.COM"};
    launch_state.target_name = name.c_str();
    pick_interpreter();

    static text_stream stream;
    fuzz_check(stream_open(&stream, "C:\\WORK\\VXM.cfg"));
    if (!find_entry(&stream)) {
        fuzz_check(stream_eof(&stream));
        return 0;
    }
    skip_blanks(&stream);
    read_one_line(&stream);
    while (skip_blanks(&stream) != 0)
        read_one_line(&stream);
    return 0;
}
