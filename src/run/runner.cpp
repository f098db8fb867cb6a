// Listing or starting the command lines, the run errors and the key wait.

#include "platform.h"
#include "run.h"
#include "runtime.h"
#include "streams.h"
#include "texts.h"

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

// The error codes with a message of their own; any other has the last.
static const i16 run_error_codes[] = {ENOENT, ENOMEM, EINVAL, E2BIG, ENOEXEC};
static const char *const run_error_texts[] = {text_err_noent, text_err_nomem, text_err_inval,
                                              text_err_2big, text_err_noexec, text_err_unknown};
enum { run_error_count = sizeof run_error_codes / sizeof run_error_codes[0] };

__attribute__((noinline)) const char *run_error_text(i16 error)
{
    u16 i = 0;
    while (i < run_error_count && run_error_codes[i] != error)
        ++i;
    return run_error_texts[i];
}

void report_run_error()
{
    out_stderr(run_error_text(start_error));
}

i16 run_command(const char **list)
{
    if (launch_state.test_mode) {
        list_command(list + arg_first_token);
        return 0;
    }
    list[0] = interpreter_name;
    list[1] = text_switch_c;
    u8 mode = launch_state.run_mode == mode_overlay ? mode_overlay : mode_child;
    if (start_program(mode, interpreter_name, list) == -1) {
        report_run_error();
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
    drain_keys();
    out_stdout(text_key_prompt);
    out_flush();
    while (!key_available()) {
    }
    drain_keys();
}
