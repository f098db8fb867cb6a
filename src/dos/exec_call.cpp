// Load and execute. DOS may destroy every register but CS:IP (2.x loses
// SS:SP as well), so SS:ESP are kept where CS reaches them.

#include "exec_call.h"
#include "dos.h"

extern "C" {
__attribute__((used)) u16 exec_saved_ss;
__attribute__((used)) u32 exec_saved_esp;
}

void set_exec_params(exec_params &p, u16 environment, u16 tail_offset)
{
    u16 seg = our_segment();
    p.environment = environment;
    p.tail_offset = tail_offset;
    p.tail_segment = seg;
    p.fcb1_offset = offsetof(psp_record, fcb1);
    p.fcb1_segment = seg;
    p.fcb2_offset = offsetof(psp_record, fcb2);
    p.fcb2_segment = seg;
}

i16 dos_load_exec(const char *path, const u8 *tail, u16 *error)
{
    exec_params params;   // DOS reads it before the program runs
    set_exec_params(params, 0, near_offset(tail));

    u16 ax = 0x4B00;
    u16 bx = near_offset(&params);
    u16 dx = near_offset(path);
    bool carry;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %%ss, %%cs:exec_saved_ss\n\t"
                 "movl %%esp, %%cs:exec_saved_esp\n\t"
                 "int $0x21\n\t"
                 "cli\n\t"
                 "movw %%cs:exec_saved_ss, %%ss\n\t"
                 "movl %%cs:exec_saved_esp, %%esp\n\t"
                 "sti\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(carry)
                 :
                 : "ecx", "esi", "edi", "memory", "cc");
    if (carry) {
        *error = ax;
        return 0;
    }
    return 1;
}

u16 dos_child_status()
{
    // DOS hands this code out once per child, so ask once, after dos_load_exec has returned 1.
    dos_regs4 r = {0x4D00, 0, 0, 0};
    dos_call(r, in_none);
    return r.ax;
}
