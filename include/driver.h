// Driver and command line: the options, and the banner, usage and option
// help they print (the texts themselves are in src/runtime/texts.cpp).
#ifndef VXM_DRIVER_H
#define VXM_DRIVER_H

#include "vxm.h"

i16 parse_options(int argc, char **argv);
void print_banner();
void print_usage(const char *program_path);
void print_option_help();

#endif
