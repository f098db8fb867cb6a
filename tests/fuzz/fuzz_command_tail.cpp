// split_command_tail on arbitrary command tails, as DOS leaves them in the
// PSP: a count byte (which may lie) and 127 bytes of text. The output stays
// within command_tail_max + 2 bytes (guard bytes behind them), at most
// max_args arguments are given (guard entries behind them), and each one
// lies inside the output, terminated, behind the one before. Arguments
// without blanks, quotes or double-byte characters, joined by blanks and
// split again, come back the same.
//
// Input: a byte that selects max_args, the count byte, the text (padded
// to 127 bytes).

#include <memory>
#include <vector>

#include "command_tail.h"
#include "fuzz_support.h"

namespace {

enum { out_size = command_tail_max + 2, guard_bytes = 32, guard_entries = 4 };
enum { guard = 0xA5 };

char guard_mark;

struct split_result {
    int argc;
    std::vector<std::string> args;
};

split_result split(const uint8_t *text, u16 count, int max_args)
{
    std::unique_ptr<char[]> out(new char[out_size + guard_bytes]);
    memset(out.get(), guard, out_size + guard_bytes);
    std::unique_ptr<char *[]> args(new char *[max_args + guard_entries]);
    for (int i = 0; i < max_args + guard_entries; ++i)
        args[i] = &guard_mark;

    int argc = split_command_tail(text, count, out.get(), args.get(), max_args);

    fuzz_check(argc >= 0 && argc <= max_args);
    for (int i = out_size; i < out_size + guard_bytes; ++i)
        fuzz_check((uint8_t)out[i] == guard);
    for (int i = max_args; i < max_args + guard_entries; ++i)
        fuzz_check(args[i] == &guard_mark);
    split_result r{argc, {}};
    const char *end = out.get() + out_size;
    const char *next_free = out.get();
    for (int i = 0; i < argc; ++i) {
        fuzz_check(args[i] >= next_free && args[i] < end);
        fuzz_check(terminated_before(args[i], end));
        r.args.push_back(args[i]);
        next_free = args[i] + strlen(args[i]) + 1;
    }
    return r;
}

bool is_plain(const std::string &arg)
{
    if (arg.empty())
        return false;
    for (unsigned char c : arg)
        if (c == ' ' || c == '\t' || c == '"' || c == '\r' || is_lead_byte(c))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_input in{data, size, 0};
    int max_args = in.byte() % (command_args_max + 1);
    u16 count = in.byte();

    // Exactly the 127 bytes of the PSP behind the count byte.
    std::unique_ptr<uint8_t[]> text(new uint8_t[command_tail_max]);
    memset(text.get(), 'x', command_tail_max);
    std::string given = in.rest();
    memcpy(text.get(), given.data(), given.size() < command_tail_max ? given.size() : command_tail_max);

    split_result first = split(text.get(), count, max_args);

    bool plain = true;
    std::string joined;
    for (const std::string &a : first.args) {
        plain = plain && is_plain(a);
        joined += (joined.empty() ? "" : " ") + a;
    }
    if (plain && joined.size() <= command_tail_max) {
        std::unique_ptr<uint8_t[]> again(new uint8_t[joined.size() + 1]);
        memcpy(again.get(), joined.data(), joined.size());
        split_result second = split(again.get(), (u16)joined.size(), max_args);
        fuzz_check(second.args == first.args);
    }
    return 0;
}
