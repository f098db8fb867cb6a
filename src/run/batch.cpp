// Child mode holding little memory: every command line of the entry is
// read and turned into its command tail first, and the platform starts
// them from a small resident part. An entry that does not fit the batch,
// or a platform that cannot take over, runs here with the whole launcher,
// one batch after another.

#include "config.h"
#include "run.h"
#include "runtime.h"
#include "texts.h"

// The batch being filled, in memory the platform gives; its counts are
// set before a line goes in.
static child_batch *batch_at;

// A line takes at least 6 bytes (flag, count, " /c", CR): the count of
// lines cannot pass its byte. An empty batch holds the path and the
// longest line.
static_assert(batch_text_size / 6 < 256, "lines counted in a byte");
static_assert(path_buffer_size + 1 + tail_size <= batch_text_size, "any line fits alone");

// Appends n bytes of data; false when they do not fit.
static bool put(const void *data, u16 n)
{
    child_batch &batch = *batch_at;
    if (n > batch_text_size - batch.used)
        return false;
    u8 *out = batch.text + batch.used;
    batch.used = (u16)(batch.used + n);
    const u8 *in = (const u8 *)data;
    while (n-- != 0)
        *out++ = *in++;
    return true;
}

static bool put_line(u8 bad_character, const char *const *list)
{
    u8 line[1 + tail_size];
    line[0] = bad_character;
    build_tail(line + 1, list);
    if (!put(line, (u16)(line[1] + 3)))
        return false;
    ++batch_at->lines;
    return true;
}

// The lines of the batch one after another, as the resident part starts
// them; 0, or 1 after a start failed.
static i16 run_batch_here()
{
    const child_batch &batch = *batch_at;
    const u8 *line = batch.text + batch.first_line;
    for (u8 n = batch.lines; n != 0; --n) {
        if (line[0] != 0)
            out_stderr(text_bad_character);
        u8 status;
        start_result error = sys_exec(mode_child, (const char *)batch.text, line + 1, &status);
        if (error != start_ok) {
            report_run_error(error);
            return 1;
        }
        line += line[1] + 3;
    }
    return 0;
}

i16 run_children(const char **list, text_stream *config, i16 *indented)
{
    list[1] = text_switch_c;   // the tails start with it
    // The batch goes where the stream read into: the rest of the entry is
    // read through the stream's own block.
    stream_release(config);
    batch_at = sys_batch_area();
    if (batch_at == 0) {
        report_run_error(error_nomem);
        return 1;
    }
    child_batch &batch = *batch_at;
    // Every line starts the same interpreter: one search serves them all,
    // whatever directory a line leaves behind.
    start_result error = resolve_program(interpreter_name, (char *)batch.text);
    if (error != start_ok) {
        report_run_error(error);
        return 1;
    }
    batch.wait_at_end = launch_state.wait_at_end;
    batch.first_line = (u16)(str_len((const char *)batch.text) + 1);
    batch.texts = run_texts;   // the resident part writes the launcher's own
    // A message that reading writes is held with its line and written
    // just before that line starts: the lines before it have run by then,
    // as if each line were read just before its start.
    u8 bad_character = 0;
    bool first = true;   // only an entry's first batch may be its whole
    for (;;) {
        batch.lines = 0;
        batch.used = batch.first_line;
        // An empty batch takes any line, so each round starts one at least.
        bool whole;
        while ((whole = put_line(bad_character, list)) && *indented != 0) {
            bad_character_hold = bad_character_holding;
            read_command_line(list + arg_first_token, arg_area, config);
            bad_character = bad_character_hold == bad_character_held;
            bad_character_hold = bad_character_write;
            *indented = skip_blanks(config);
        }
        out_flush();
        // The whole entry in one batch: the resident part runs it.
        if (whole && first) {
            error = sys_exec_batch(&batch);
            if (error != start_ok) {
                report_run_error(error);
                return 1;
            }
        }
        // Otherwise the whole launcher stays and runs the entry a batch at
        // a time, the line that did not fit first in the next one.
        if (run_batch_here() != 0)
            return 1;
        if (whole)
            return 0;
        first = false;
    }
}
