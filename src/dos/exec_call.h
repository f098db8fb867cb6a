// Load and execute a child (int 21h 4B00h) and fetch its return code.
#ifndef VXM_EXEC_CALL_H
#define VXM_EXEC_CALL_H

#include "vxm.h"

struct __attribute__((packed)) exec_params {
    u16 environment;        // 0: a copy of ours
    u16 tail_offset, tail_segment;
    u16 fcb1_offset, fcb1_segment;
    u16 fcb2_offset, fcb2_segment;
};

// Fills p for our segment: the environment's segment (0 for a copy of
// ours), the command tail at tail_offset, the PSP's two FCBs.
void set_exec_params(exec_params &p, u16 environment, u16 tail_offset);

// Runs the program at path (ASCIZ) with the command tail tail (count byte,
// text, CR) and our environment. Returns 0 and the DOS error code in
// *error when DOS refuses; otherwise 1.
i16 dos_load_exec(const char *path, const u8 *tail, u16 *error);

// The child's return code: AL its exit status, AH how it ended.
u16 dos_child_status();

#endif
