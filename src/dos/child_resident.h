// Child mode from a small resident part. It lies at the start of the
// image, right behind the entry jump, with the texts it writes after
// it (sections .rodata.resident*). It moves its stack, plan, the batch and
// the environment down behind them, gives up the rest of the launcher's
// memory and starts the lines one by one; or it starts them in place,
// with the launcher left whole, and comes back.
#ifndef VXM_CHILD_RESIDENT_H
#define VXM_CHILD_RESIDENT_H

#include "exec_call.h"
#include "vxm.h"

enum { child_stack_bytes = 256, child_error_codes = 12 };

// What the resident part needs, filled before it is entered and read
// through BP: where the part moves it (right above its stack) or, when it
// runs in place, in .bss.
struct __attribute__((packed)) child_plan_record {
    u16 batch_source;      // the batch text in .bss
    u16 batch_bytes;
    u16 env_source;        // the environment strings, closing empty one included
    u16 env_bytes;         // moved to the paragraph above the batch
    u16 next_line;         // where the next line lies
    u16 key_handle;        // FFFFh: the console as standard input
    u16 path;              // where the program's path lies
    u8 lines;              // lines still to start
    u8 wait_at_end;
    u8 byte;               // a byte written, or a key read from CON
    u16 error_text[child_error_codes];   // by DOS error code 1..12 (12: any above)
    exec_params params;
};

extern "C" child_plan_record child_plan;
// The end of the resident code and texts; its stack starts there.
extern "C" u8 __resident_end[];
// Moves the part's data down, shrinks the block and runs the lines; the
// process ends there.
extern "C" [[noreturn]] void child_resident();
// Entered with BP at the plan and called with a 16-bit call: runs the
// lines with the launcher left whole and comes back with AL 0, or 1 after
// a start failed and its message was written.
extern "C" void child_resident_here();

#endif
