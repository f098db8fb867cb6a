// Option parsing, and printing the banner, usage line and option help.

#include "config.h"
#include "driver.h"
#include "platform.h"
#include "streams.h"
#include "texts.h"

// Turns the arguments into launch_state and prints the banner, usage line and option help. Options
// are read until the first argument without a leading - or /, which becomes the target; what
// follows it is not looked at, and unknown letters are skipped. Help without a target still
// returns 0, so main tests help_requested before the result.
i16 parse_options(int argc, char **argv)
{
    launch_state.wait_at_end = 0;
    launch_state.help_requested = 0;
    launch_state.test_mode = 0;
    launch_state.run_mode = mode_overlay;
    launch_state.config_name = 0;

    int i = 1;
    for (; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-' && arg[0] != '/')
            break;
        char letter = arg[1];
        if (letter == 't' || letter == 'T') {
            launch_state.test_mode = 1;
        } else if (letter == '?' || letter == 'h' || letter == 'H') {
            launch_state.help_requested = 1;
        } else if (letter == 'f' || letter == 'F') {
            // The name may be joined or separate: "-fA.CFG" gives "A.CFG", and "-f A.CFG" takes
            // the next argument, stepping i past it so it is not taken for the target.
            if (arg[2] != 0) {
                launch_state.config_name = arg + 2;
            } else if (i + 1 < argc) {
                launch_state.config_name = argv[++i];
            } else {
                out_stderr(text_no_config_name);
                return 0;
            }
        }
    }
    if (i >= argc) {
        launch_state.target_name = 0;
        out_stderr(text_no_file_name);
        return 0;
    }
    launch_state.target_name = argv[i];
    return 1;
}

void print_banner()
{
    out_stderr(text_banner);
}

void print_usage(const char *program_path)
{
    file_name_parts parts;
    const char *name = text_default_program;
    if (program_path[0] != 0) {
        split_file_name(program_path, &parts);
        name = parts.name;
    }
    out_stdout(text_usage_head);
    out_stdout(name);
    out_stdout(text_usage_tail);
}

void print_option_help()
{
    out_stdout(text_option_help);
}
