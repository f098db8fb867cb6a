// Child mode from a small resident part. It lies at the start of the
// image, right behind the entry jump, with the texts it writes after it.
// It moves its plan, the batch and the environment down behind them,
// gives up the rest of the launcher's memory and starts the lines one by
// one, on a stack in the PSP.
#ifndef VXM_CHILD_RESIDENT_H
#define VXM_CHILD_RESIDENT_H

#include "exec_call.h"
#include "vxm.h"

// The part's stack, the PSP's bytes from 68h up to the image: the command
// tail has been split at start-up and nothing reads them again (find-first
// and the FCB services, which would write there, are never called from
// then on; load-and-execute points DOS's transfer area at the child's
// PSP). Below it, at 5Ch, the blank FCB that both of the load's FCB
// pointers name. Load-and-execute and the interrupts around it write a
// small part of the stack in DOSBox 0.74 and in DOSBox-X as a PC-98 and as
// an IBM PC (tests/e2e/suite_children.py checks it, bench/memory.py
// measures it); the rest is room for interrupt handlers.
enum {
    child_stack = 0x68,
    child_stack_bytes = 0x100 - child_stack,
    child_error_codes = 12,
    child_console_as_stdin = 0xFFFF,
};

// What the resident part needs, filled before it is entered and read
// through BP where the part moves it, right behind its texts.
struct __attribute__((packed)) child_plan_record {
    u16 batch_source;      // the batch text, above the program
    u16 batch_bytes;
    u16 env_source;        // the environment strings, closing empty one included
    u16 env_bytes;         // moved to the paragraph above the batch
    u16 next_line;         // where the next line lies
    u16 key_handle;        // child_console_as_stdin, or CON's handle
    u16 path;              // where the program's path lies
    u8 lines;              // lines still to start
    u8 wait_at_end;
    u8 byte;               // a byte written, or a key read from CON
    u16 error_text[child_error_codes];   // by DOS error code 1..12 (12: any above)
    u16 bad_character;     // texts in the part's memory
    u16 key_prompt;
    exec_params params;
};

extern "C" child_plan_record child_plan;
// The resident code and texts; the moved plan starts at the end.
extern "C" u8 __resident_start[], __resident_end[];
// Moves the part's data down, shrinks the block and runs the lines; the
// process ends there.
extern "C" [[noreturn]] void child_resident();

#endif
