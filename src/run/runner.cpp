// Listing or starting the command lines, the run errors and the key wait.

#include "platform.h"
#include "run.h"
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
        out_text(handle_stdout, *tokens);
        out_write(handle_stdout, " ", 1);
    }
    out_write(handle_stdout, "\n", 1);
}

void report_run_error()
{
    const char *text;
    switch (start_error) {
    case ENOENT: text = text_err_noent; break;
    case ENOMEM: text = text_err_nomem; break;
    case EINVAL: text = text_err_inval; break;
    case E2BIG: text = text_err_2big; break;
    case ENOEXEC: text = text_err_noexec; break;
    default: text = text_err_unknown; break;
    }
    out_text(handle_stderr, text);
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
    out_text(handle_stdout, text_key_prompt);
    out_flush();
    while (!key_available()) {
    }
    drain_keys();
}
