// Driver and command line: options and the fixed console texts.
#ifndef VXM_DRIVER_H
#define VXM_DRIVER_H

#include "vxm.h"

i16 parse_options(int argc, char **argv);
void print_banner();
void print_usage(const char *program_path);
void print_option_help();

#endif
