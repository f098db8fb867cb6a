// Finding and opening the configuration file.

#include "config.h"
#include "driver.h"
#include "platform.h"
#include "texts.h"

enum { current_dir_max = 67 };

static text_stream config_stream;

void report_missing_config(const char *path)
{
    out_stderr(text_config_missing_head);
    out_stderr(path);
    out_stderr(text_config_missing_tail);
}

static text_stream *try_open(const char *path)
{
    return stream_open(&config_stream, path) ? &config_stream : 0;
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

text_stream *open_config(const char *program_path)
{
    file_name_parts program;
    char candidate[path_buffer_size];
    split_file_name(program_path != 0 ? program_path : "", &program);

    const char *given = launch_state.config_name;
    if (given != 0 && given[0] != 0) {
        file_name_parts named;
        split_file_name(given, &named);
        const char *path = given;
        if (named.drive[0] == 0 && named.dir[0] == 0) {
            merge_file_name(candidate, sizeof candidate, program.drive, program.dir,
                            named.name, named.ext);
            path = candidate;
        }
        text_stream *s = try_open(path);
        if (s == 0)
            report_missing_config(path);
        return s;
    }

    current_dir_candidate(candidate, program.name);
    if (candidate[0] != 0) {
        text_stream *s = try_open(candidate);
        if (s != 0)
            return s;
    }
    if (program_path != 0) {
        merge_file_name(candidate, sizeof candidate, program.drive, program.dir,
                        program.name, text_config_ext);
        text_stream *s = try_open(candidate);
        if (s != 0)
            return s;
    }
    report_missing_config(candidate);
    return 0;
}
