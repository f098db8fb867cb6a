// The program's entry: options, configuration, entry, command lines.

#include "config.h"
#include "driver.h"
#include "platform.h"
#include "run.h"
#include "streams.h"
#include "texts.h"

launch_record launch_state;

const char *mode_names[3] = {text_mode_child, text_mode_overlay, text_default_interpreter};
const char *&interpreter_name = mode_names[2];

int main(int argc, char **argv)
{
    const char *arg_list[arg_list_size];
    const char *program_path = argv[0] != 0 ? argv[0] : "";

    // Nothing after the program's path: banner and usage, nothing parsed.
    bool bare = argc == 1;
    i16 parsed = bare ? 0 : parse_options(argc, argv);
    if (bare || launch_state.help_requested) {
        print_banner();
        print_usage(program_path);
        if (!bare)
            print_option_help();
        return 0;
    }
    if (!parsed)
        return 1;

    // The stream's own address: the scan then reaches its fields directly.
    if (open_config(program_path) == 0)
        return 1;
    text_stream *config = &config_stream;
    if (!find_entry(config)) {
        report_no_entry();
        return 1;
    }
    skip_blanks(config);
    read_command_line(arg_list + arg_first_token, arg_area, config);

    // The line after the first command line decides the run mode.
    i16 indented = skip_blanks(config);
    if (indented != 0)
        launch_state.run_mode = mode_child;
    if (launch_state.test_mode) {
        out_stdout(text_mode_head);
        out_stdout(mode_names[launch_state.run_mode == mode_overlay ? 1 : 0]);
    }
    pick_interpreter();
    // Children: every line, in batches; the driver lists the lines in
    // test mode and starts an overlay's one.
    if (launch_state.run_mode == mode_child && !launch_state.test_mode) {
        if (run_children(arg_list, config, &indented) != 0)
            return 1;
    } else if (run_command(arg_list) != 0) {
        return 1;
    }
    while (indented != 0) {
        read_command_line(arg_list + arg_first_token, arg_area, config);
        if (run_command(arg_list) != 0)
            return 1;
        indented = skip_blanks(config);
    }
    if (launch_state.wait_at_end)
        wait_for_key();
    return 0;
}
