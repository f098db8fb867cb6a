// Finding and opening the configuration file.

#include "config.h"
#include "platform.h"
#include "runtime.h"
#include "texts.h"

enum { current_dir_max = 67 };

// Its fields are set when it opens; it is read only once open.
unzeroed(config_stream) text_stream config_stream;

void report_missing_config(const char *path)
{
    out_stderr(text_config_missing_head);
    out_stderr(path);
    out_stderr(text_config_missing_tail);
}

// A character device (NUL, CON, AUX, or a name DOS takes for one) is no
// configuration: it counts as missing, and its handle is given back.
static text_stream *try_open(const char *path)
{
    if (!stream_open(&config_stream, path))
        return 0;
    if (sys_is_device(stream_handle(&config_stream))) {
        sys_close(stream_handle(&config_stream));
        return 0;
    }
    return &config_stream;
}

// Current directory, a backslash unless it is a root ("C:\"), the
// program's name and ".cfg"; empty when the directory cannot be queried.
static void current_dir_candidate(char *candidate, const char *program_name)
{
    // At most 67 bytes ("C:\" and 64), so the candidate stays within 80.
    char cwd[current_dir_max + 1];
    candidate[0] = 0;
    if (sys_current_dir(0, cwd, sizeof cwd))
        merge_file_name(candidate, path_buffer_size, "", cwd, program_name, text_config_ext);
}

// The file of that name and extension in the program's directory.
static text_stream *open_beside_program(char *candidate, const file_name_parts &program,
                                        const char *name, const char *ext)
{
    merge_file_name(candidate, path_buffer_size, program.drive, program.dir, name, ext);
    return try_open(candidate);
}

text_stream *open_config(const char *program_path)
{
    file_name_parts program;
    char candidate[path_buffer_size];
    split_file_name(program_path != 0 ? program_path : "", &program);

    // A failure names the candidate tried last, or the -f name as given.
    const char *path = candidate;
    text_stream *s;
    const char *given = launch_state.config_name;
    if (given != 0 && given[0] != 0) {
        file_name_parts named;
        split_file_name(given, &named);
        if (named.drive[0] == 0 && named.dir[0] == 0) {
            s = open_beside_program(candidate, program, named.name, named.ext);
        } else {
            path = given;
            s = try_open(given);
        }
    } else {
        current_dir_candidate(candidate, program.name);
        s = candidate[0] != 0 ? try_open(candidate) : 0;
        if (s == 0 && program_path != 0)
            s = open_beside_program(candidate, program, program.name, text_config_ext);
    }
    if (s == 0)
        report_missing_config(path);
    return s;
}
