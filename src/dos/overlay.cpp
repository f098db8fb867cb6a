// Overlay start: check that the program will fit once the launcher has
// shrunk to its resident part, lay that part out, and hand over to it.

#include "dos.h"
#include "memory_plan.h"
#include "overlay.h"
#include "platform.h"

extern u8 __bss_start[];

enum {
    resident_base = 0x100,     // the resident code goes right behind the PSP
    resident_stack = 256,      // DOS and interrupts run on it around the start
    tail_offset = 0x80,        // the PSP's own command tail
};

static u16 largest_free_block()
{
    dos_regs4 r = {0x4800, 0xFFFF, 0, 0};
    dos_call(r, in_bx);   // fails, and tells the largest free block
    return r.bx;
}

// The room DOS could give a program once our block has shrunk to keep
// paragraphs: the freed part merges with the free blocks behind it,
// unless a free block elsewhere is larger; less the environment DOS makes
// first (ours, a count word and the program's path, in a block of its
// own). A keep of our whole block or more frees nothing.
u32 room_after_shrink(u16 keep, u16 path_len)
{
    u16 psp_seg = our_segment();
    free_walk w;
    free_walk_start(&w, read_mcb((u16)(psp_seg - 1)), psp_seg, keep);
    while (w.more)
        free_walk_step(&w, read_mcb(w.next));
    return program_room(w.freed, largest_free_block(),
                        child_env_paragraphs(dos_environment_bytes, path_len));
}

start_result overlay_exec(const char *full_path, const u8 *tail, const program_needs &needs)
{
    u16 path_len = str_len(full_path);
    u16 code_bytes = (u16)(overlay_resident_end - overlay_resident_start);
    u16 data_bytes = (u16)(sizeof(exec_params) + path_len + 1);
    u16 stack_top = (u16)((resident_base + code_bytes + data_bytes + resident_stack + 1) & ~1u);
    u16 env_dest = (u16)((stack_top + 15) & ~15u);
    u16 env_bytes = dos_environment_bytes;
    u16 keep = (u16)paragraphs_for((u32)env_dest + env_bytes);

    u32 room = room_after_shrink(keep, path_len);
    // Path, plan and environment lie in .bss or above it; the resident
    // part must end below them so that its forward copies are safe.
    if (needs.paragraphs > room || env_dest > near_offset(__bss_start))
        return error_nomem;

    u16 seg = our_segment();
    u16 env_seg = (u16)(seg + env_dest / 16);
    overlay_plan.stack_top = stack_top;
    overlay_plan.env_source = near_offset(dos_environment);
    overlay_plan.env_dest = env_dest;
    overlay_plan.env_bytes = env_bytes;
    overlay_plan.keep_paragraphs = keep;
    overlay_plan.data_bytes = data_bytes;
    set_exec_params(overlay_plan.params, env_seg, tail_offset);
    str_copy_max(overlay_plan.path, full_path, path_buffer_size - 1);
    for (u16 i = 0; i < (u16)(tail[0] + 2) && i < 0x80; ++i)
        psp[tail_offset + i] = tail[i];
    *(u16 *)(psp + 0x2C) = env_seg;
    overlay_enter();
}
