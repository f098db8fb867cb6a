// Starting a program in the launcher's place: a small resident part moved
// behind the PSP loads and runs it, and ends with its return code.
#ifndef VXM_OVERLAY_H
#define VXM_OVERLAY_H

#include "exec_call.h"
#include "program_check.h"
#include "vxm.h"

// Gives up the launcher's memory and runs the program; the process then
// ends with its return code, or with 2 when it could not be loaded. Comes
// back only when the start cannot even be tried (the memory left after
// the move would not hold the program), with error_nomem.
start_result overlay_exec(const char *full_path, const u8 *tail, const program_needs &needs);

// What the resident part needs, filled before it is entered. It lies in
// .bss, above everything that is moved, and the resident part reads it
// before the environment copy may overwrite it.
struct __attribute__((packed)) overlay_plan_record {
    u16 env_source;       // the environment strings, closing empty one included
    u16 env_dest;         // on a paragraph boundary above the path
    u16 env_bytes;
    u16 keep_paragraphs;  // the block from the PSP on, once shrunk
    u16 path_bytes;       // the path with its terminator
    u16 path_source;      // where the caller holds it
    exec_params params;
};

extern "C" overlay_plan_record overlay_plan;
// The resident code, as linked; it is copied to offset 100h and run there.
extern "C" const u8 overlay_resident_start[], overlay_resident_end[];
// Its stack, above the parameters it moves behind itself; the path lies
// right above the stack's top (an absolute symbol of the code). Load-and-
// execute and the interrupts around it write a small part of it in DOSBox
// 0.74 and in DOSBox-X as a PC-98 and as an IBM PC (tests/e2e/suite_run.py
// checks it); the rest is room for interrupt handlers.
enum { overlay_stack_bytes = 160 };
extern "C" const u8 overlay_stack_top[];
// Copies the resident code to 100h and jumps into it.
extern "C" [[noreturn]] void overlay_enter();

#endif
