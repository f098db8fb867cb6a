// Command execution: the runner and the program start it relies on.
#ifndef VXM_RUN_H
#define VXM_RUN_H

#include "vxm.h"

void pick_interpreter();
i16 run_command(const char **list);
void list_command(const char **tokens);
void report_run_error();
void wait_for_key();

enum { tail_size = 128, tail_text_max = 126 };

// Searches the program and starts it with the entries from 1 on as its
// command tail; see sys_exec for the results.
i16 start_program(u8 mode, const char *program, const char *const *args);

#endif
