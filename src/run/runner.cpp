// Listing or starting the command lines, the run errors and the key wait.

#include "platform.h"
#include "run.h"
#include "runtime.h"
#include "streams.h"
#include "texts.h"

// Lists a command line in test mode or otherwise starts it in the launcher's place, words start
// errors, and waits for a key. COMSPEC, when set, replaces the interpreter name, so it must be
// read before a start.
void pick_interpreter()
{
    const char *comspec = sys_getenv("COMSPEC");
    if (comspec != 0)
        interpreter_name = comspec;
}

void list_command(const char **tokens)
{
    for (; *tokens != 0; ++tokens) {
        out_stdout(*tokens);
        out_stdout(" ");
    }
    out_stdout("\n");
}

// The error texts stand in order of their codes from error_noent; the resident part gets this same
// table.
const char *const run_texts[batch_texts] = {
    text_err_noent, text_err_nomem,  text_err_inval,     text_err_2big,
    text_err_noexec, text_err_unknown, text_bad_character, text_key_prompt};
enum { run_error_last = batch_bad_character - 1 };

const char *run_error_text(start_result error)
{
    // A code one below error_noent wraps to 65535 and so gets the last error text too.
    u16 i = (u16)(error - error_noent);
    return run_texts[i < run_error_last ? i : (u16)run_error_last];
}

void report_run_error(start_result error)
{
    out_stderr(run_error_text(error));
}

i16 run_command(const char **list)
{
    if (launch_state.test_mode) {
        list_command(list + arg_first_token);
        return 0;
    }
    // Only an overlay starts here: child mode runs through run_children.
    list[0] = interpreter_name;
    // build_tail starts at entry 1, so entry 0 stays out of the tail.
    list[1] = text_switch_c;
    u8 status;
    start_result error = start_program(mode_overlay, interpreter_name, list, &status);
    if (error != start_ok) {
        report_run_error(error);
        return 1;
    }
    return 0;
}

static void drain_keys()
{
    while (key_available())
        read_key();
}

void wait_for_key()
{
    // A key typed earlier would end the wait at once.
    drain_keys();
    out_stdout(text_key_prompt);
    // Buffered output would hold the prompt back during the wait.
    out_flush();
    while (!key_available()) {
    }
    drain_keys();
}
