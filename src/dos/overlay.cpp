// Overlay start: check that the program will fit once the launcher has
// shrunk to its resident part, lay that part out, and hand over to it.

#include "dos.h"
#include "memory_plan.h"
#include "overlay.h"
#include "platform.h"

extern u8 __bss_start[];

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
    // The path right above the resident part's stack, the environment on
    // the next paragraph.
    u16 env_dest = (u16)((near_offset(overlay_stack_top) + path_len + 1 + 15) & ~15u);
    u16 env_bytes = dos_environment_bytes;
    u16 keep = (u16)paragraphs_for((u32)env_dest + env_bytes);

    u32 room = room_after_shrink(keep, path_len);
    // Plan and environment lie in .bss or above it, the path in the
    // image or above; the resident part must end below them so that its
    // forward copies are safe.
    if (needs.paragraphs > room || env_dest > near_offset(__bss_start) ||
        near_offset(full_path) < env_dest)
        return error_nomem;

    u16 seg = our_segment();
    u16 env_seg = (u16)(seg + env_dest / 16);
    overlay_plan.env_source = near_offset(dos_environment);
    overlay_plan.env_dest = env_dest;
    overlay_plan.env_bytes = env_bytes;
    overlay_plan.keep_paragraphs = keep;
    overlay_plan.path_bytes = (u16)(path_len + 1);
    overlay_plan.path_source = near_offset(full_path);
    set_exec_params(overlay_plan.params, env_seg, offsetof(psp_record, command_tail));
    for (u16 i = 0; i < (u16)(tail[0] + 2) && i < sizeof psp.command_tail; ++i)
        psp.command_tail[i] = tail[i];
    psp.environment = env_seg;
    overlay_enter();
}
