// Splitting the DOS command tail into arguments, as DOS C start-ups do.
#ifndef VXM_COMMAND_TAIL_H
#define VXM_COMMAND_TAIL_H

#include "vxm.h"

enum { command_tail_max = 127, command_args_max = 64 };

// Splits the count bytes at text (cut at a carriage return and at
// command_tail_max) into at most max_args arguments. Blanks and tabs
// separate; double quotes group and are removed, "" gives an empty
// argument. out receives the arguments one after another, each
// terminated (it holds command_tail_max + 2 bytes); args[i] point into it.
// Returns the argument count.
int split_command_tail(const u8 *text, u16 count, char *out, char **args, int max_args);

#endif
