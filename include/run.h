// Command execution: the runner and the program start it relies on.
#ifndef VXM_RUN_H
#define VXM_RUN_H

#include "platform.h"
#include "streams.h"
#include "vxm.h"

void pick_interpreter();
// Lists the command line in list (read, entries 0 and 1 free) in test
// mode, or starts it as an overlay; 0, or 1 after the start failed.
i16 run_command(const char **list);
void list_command(const char **tokens);
void report_run_error(start_result error);
void wait_for_key();

enum { tail_size = 128, tail_text_max = 126 };

// The message of an error code of a failed start.
const char *run_error_text(start_result error);
// The texts a run writes as child_batch holds them: the messages by error
// code, the bad character message, the key prompt.
extern const char *const run_texts[batch_texts];

// The command tail of the entries from 1 on (tail_size bytes).
void build_tail(u8 *tail, const char *const *args);

// The program file start_program would start: its absolute path in full
// (path_buffer_size bytes) and start_ok, or the error code.
start_result resolve_program(const char *program, char *full);

// Child mode: runs the command line in list (read, entries 0 and 1 free)
// and every one after it while the next line is indented, a batch at a
// time, all with the interpreter found before the first; *indented is
// then the indentation after the last line read. 0, or 1 after a start
// failed.
i16 run_children(const char **list, text_stream *config, i16 *indented);

// Searches the program and starts it with the entries from 1 on as its
// command tail; see sys_exec for the results.
start_result start_program(u8 mode, const char *program, const char *const *args, u8 *status);

#endif
