// The whole launcher on arbitrary input: options, configuration location,
// entry lookup, command lines and program starts, run through the driver
// against the stand-in platform. Every start must receive a well-formed
// command tail (count byte, at most 126 bytes of text, carriage return)
// for a file that exists, by its absolute path, the run must end with one of the
// launcher's exit statuses, and an interpreter that COMSPEC or PATH names
// plainly must be found.
//
// Input: one byte of flags (below), the file name, a zero byte; with
// flag_config the -f name and a zero byte; with flag_path the PATH value,
// a zero byte, the COMSPEC value (none when empty) and a zero byte; the
// rest is the configuration file, in which 0xFF k c stands for the byte c
// written (k + 1) * 256 times, so that short inputs reach files over 64 KB
// and lines of more than 32,768 blanks.

#include <algorithm>

#include "fuzz_support.h"
#include "platform.h"
#include "texts.h"

namespace {

enum {
    flag_test = 0x01,          // -t
    flag_config = 0x02,        // -f<name>
    flag_config_apart = 0x04,  // -f <name>, as two arguments
    flag_path = 0x08,          // PATH and COMSPEC from the input
    flag_device = 0x10,        // standard output is the console
    flag_small_reads = 0x20,   // the file arrives a few bytes per read
    flag_start_fails = 0x40,   // the system refuses the first start
    flag_program_dir = 0x80,   // the file lies beside the program instead
};

enum { overlay_status = 42 };

// Runs are expanded up to this size, which keeps one input quick.
enum { run_marker = 0xFF, expanded_max = 256 * 1024 };

std::string expand_runs(const std::string &compact)
{
    std::string out;
    size_t i = 0;
    while (i < compact.size() && out.size() < expanded_max) {
        uint8_t b = (uint8_t)compact[i];
        if (b != run_marker || i + 2 >= compact.size()) {
            out += (char)b;
            ++i;
            continue;
        }
        size_t count = ((size_t)(uint8_t)compact[i + 1] + 1) * 256;
        out.append(std::min(count, expanded_max - out.size()), compact[i + 2]);
        i += 3;
    }
    return out;
}

std::string upper_ascii_only(std::string s)
{
    for (auto &c : s)
        c = (char)upper_ascii((u8)c);
    return s;
}

// The interpreters that exist, and the directories that hold them.
const char *const programs[] = {"C:\\DOS\\COMMAND.COM", "D:\\BIN\\COMMAND.EXE"};
const char *const program_dirs[] = {"C:\\DOS", "D:\\BIN"};

bool is_program(const std::string &path)
{
    for (const char *p : programs)
        if (path == p)
            return true;
    return false;
}

// A start goes to an existing file (what an overlong COMSPEC names once
// it is cut to the parts of a file name may be any file) by its absolute
// path.
bool names_a_file(const std::string &path)
{
    if (path.size() < 4 || path[1] != ':' || path[2] != '\\')
        return false;
    for (const auto &file : fake().files)
        if (upper_ascii_only(file.first) == upper_ascii_only(path))
            return true;
    return false;
}

std::string upper_with_backslashes(std::string s)
{
    for (auto &c : s) {
        c = (char)upper_ascii((u8)c);
        if (c == '/')
            c = '\\';
    }
    return s;
}

// Does COMSPEC name an interpreter by its full path (in either case)?
bool comspec_names_program(const std::string &comspec)
{
    return is_program(upper_with_backslashes(comspec));
}

// Does PATH list a directory of an interpreter, by its full path with or
// without one final separator?
bool path_lists_program_dir(const std::string &path)
{
    size_t start = 0;
    for (;;) {
        size_t end = path.find(';', start);
        std::string element =
            upper_with_backslashes(path.substr(start, end == std::string::npos ? end : end - start));
        if (element.size() > 3 && element.back() == '\\')
            element.pop_back();
        for (const char *d : program_dirs)
            if (element == d)
                return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

void check_tail(const std::string &tail)
{
    fuzz_check(tail.size() >= 2);
    size_t count = (uint8_t)tail[0];
    fuzz_check(count <= 126);
    fuzz_check(tail.size() == count + 2);
    fuzz_check(tail[count + 1] == '\r');
    // Entry 1 is always "/c", and it always fits.
    fuzz_check(tail.compare(1, 3, " /c") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_input in{data, size, 0};
    uint8_t flags = in.byte();
    std::string name = in.segment();
    std::string config_name = (flags & flag_config) ? in.segment() : "";
    std::string path = (flags & flag_path) ? in.segment() : "C:\\DOS";
    std::string comspec = (flags & flag_path) ? in.segment() : programs[0];
    std::string config = expand_runs(in.rest());

    fresh_start();
    fake_state &f = fake();
    f.cwd[3] = "\\WORK";
    for (const char *p : programs)
        fake_add_file(p, "");
    fake_add_file((flags & flag_program_dir) ? "C:\\TOOLS\\VXM.cfg" : "C:\\WORK\\VXM.cfg", config);
    f.env = {"PATH=" + path};
    if (!comspec.empty())
        f.env.push_back("COMSPEC=" + comspec);
    f.out_is_device = (flags & flag_device) != 0;
    if (flags & flag_small_reads)
        f.read_chunk = 3;
    if (flags & flag_start_fails) {
        f.start_results = {-1};
        f.start_errors = {error_noexec};
    }
    f.overlay_status = overlay_status;
    // One key, after the prompt, for the wait of a -W line.
    f.polls_before_keys = 1;
    f.keys = {'x'};

    std::vector<std::string> args = {"C:\\TOOLS\\VXM.COM"};
    if (flags & flag_test)
        args.push_back("-t");
    if ((flags & flag_config) && (flags & flag_config_apart)) {
        args.push_back("-f");
        args.push_back(config_name);
    } else if (flags & flag_config) {
        args.push_back("-f" + config_name);
    }
    args.push_back(name);

    int status = fake_run(args);

    fuzz_check(status == 0 || status == 1 || status == overlay_status);
    if (flags & flag_test)
        fuzz_check(f.starts.empty());
    for (size_t i = 0; i < f.starts.size(); ++i) {
        const fake_start &s = f.starts[i];
        check_tail(s.tail);
        fuzz_check(names_a_file(s.path));
        fuzz_check(s.mode == 0 || s.mode == 1);
        // An overlay that starts never comes back.
        if (s.mode == 1 && !(flags & flag_start_fails))
            fuzz_check(i + 1 == f.starts.size() && status == overlay_status);
    }
    if (status == overlay_status)
        fuzz_check(!f.starts.empty() && f.starts.back().mode == 1);
    bool findable = comspec.empty() ? path_lists_program_dir(path) : comspec_names_program(comspec);
    // The names the messages quote may hold the text themselves.
    bool quoted = name.find(text_err_noent) != std::string::npos ||
                  config_name.find(text_err_noent) != std::string::npos;
    if (findable && !quoted)
        fuzz_check(f.err.find(text_err_noent) == std::string::npos);
    return 0;
}
