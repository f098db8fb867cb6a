// Driver and command line: options and the fixed console texts.
#ifndef VXM_DRIVER_H
#define VXM_DRIVER_H

#include "vxm.h"

i16 parse_options(int argc, char **argv);
void print_banner();
void print_usage(const char *program_path);
void print_option_help();

// A whole text to standard output or standard error: the fixed texts are
// written from many places, and these spare each of them the handle.
void out_stdout(const char *text);
void out_stderr(const char *text);

#endif
