// Child mode from a small resident part. It lies at the start of the
// image, right behind the start-up code, with the texts it writes after
// it (section .rodata.resident); the launcher moves its stack, its plan,
// the batch and the environment down behind them, gives up the rest of
// its memory, and the part starts the lines one by one.
#ifndef VXM_CHILD_RESIDENT_H
#define VXM_CHILD_RESIDENT_H

#include "exec_call.h"
#include "vxm.h"

enum { child_stack_bytes = 256, child_error_codes = 12 };

// What the resident part needs, filled before it is entered. It is copied
// to the start of the resident data, right above the stack, and read only
// there; the batch text (the path first) follows it.
struct __attribute__((packed)) child_plan_record {
    u16 batch_source;      // the batch text in .bss
    u16 batch_bytes;
    u16 env_source;        // the environment strings, closing empty one included
    u16 env_dest;          // on a paragraph boundary above the batch
    u16 env_bytes;
    u16 keep_paragraphs;   // the block from the PSP on, once shrunk
    u16 next_line;         // where the next line lies once moved
    u16 key_handle;        // FFFFh: the console as standard input
    u16 saved_sp;          // across load-and-execute
    u16 bad_character_text;
    u16 key_prompt_text;
    u8 lines;              // lines still to start
    u8 wait_at_end;
    u8 byte;               // a byte written, or a key read from CON
    u16 error_text[child_error_codes];   // by DOS error code 1..12 (12: any above)
    exec_params params;
};

extern "C" child_plan_record child_plan;
// The end of the resident code and texts; its stack starts there.
extern "C" u8 __resident_end[];
extern "C" [[noreturn]] void child_resident();

#endif
