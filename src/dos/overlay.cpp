// Overlay start: check that the program will fit once the launcher has
// shrunk to its resident part, lay that part out, and hand over to it.

#include "dos.h"
#include "overlay.h"
#include "platform.h"

extern u8 __bss_start[];

enum {
    resident_base = 0x100,     // the resident code goes right behind the PSP
    resident_stack = 256,      // DOS and interrupts run on it around the start
    tail_offset = 0x80,        // the PSP's own command tail
    mcb_walk_max = 64,
};

// A memory control block: its type ('M', or 'Z' for the last), its owner
// (0 when free) and its size in paragraphs, read through FS.
struct mcb_fields {
    u8 type;
    u16 owner, size;
};

static mcb_fields read_mcb(u16 seg)
{
    mcb_fields m;
    asm volatile("movw %3, %%fs\n\t"
                 "movb %%fs:0, %0\n\t"
                 "movw %%fs:1, %1\n\t"
                 "movw %%fs:3, %2"
                 : "=q"(m.type), "=r"(m.owner), "=r"(m.size)
                 : "r"(seg)
                 : "memory");
    return m;
}

// The largest block DOS could give the program once our block has shrunk
// to keep paragraphs: the freed part merges with the free blocks behind
// it, unless a free block elsewhere is larger.
static u32 free_after_shrink(u16 keep)
{
    u16 psp_seg = our_segment();
    mcb_fields m = read_mcb((u16)(psp_seg - 1));
    if (keep >= m.size)
        return 0;
    u32 freed = (u32)m.size - keep - 1;   // less the new block's header
    u16 next = (u16)(psp_seg + m.size);
    for (int i = 0; m.type == 'M' && i < mcb_walk_max; ++i) {
        m = read_mcb(next);
        if ((m.type != 'M' && m.type != 'Z') || m.owner != 0)
            break;
        freed += (u32)m.size + 1;
        next = (u16)(next + m.size + 1);
    }
    dos_regs_ad r = {0x4800, 0xFFFF, 0, 0};
    dos_call(r);   // fails, and tells the largest free block
    return r.bx > freed ? r.bx : freed;
}

static u16 paragraphs_for(u32 bytes) { return (u16)((bytes + 15) >> 4); }

i16 overlay_exec(const char *full_path, const u8 *tail, const program_needs &needs)
{
    u16 path_len = str_len(full_path);
    u16 code_bytes = (u16)(overlay_resident_end - overlay_resident_start);
    u16 data_bytes = (u16)(sizeof(exec_params) + path_len + 1);
    u16 stack_top = (u16)((resident_base + code_bytes + data_bytes + resident_stack + 1) & ~1u);
    u16 env_dest = (u16)((stack_top + 15) & ~15u);
    u16 env_bytes = dos_environment_bytes;
    u16 keep = paragraphs_for((u32)env_dest + env_bytes);

    // DOS first makes the program's environment: ours, a count word and
    // the program's path, in a block of its own.
    u32 env_need = paragraphs_for((u32)env_bytes + 2 + path_len + 1) + 1;
    u32 room = free_after_shrink(keep);
    room = room > env_need ? room - env_need : 0;
    // Path, plan and environment lie in .bss or above it; the resident
    // part must end below them so that its forward copies are safe.
    if (needs.paragraphs > room || env_dest > (u16)(unsigned long)__bss_start) {
        start_error = ENOMEM;
        return -1;
    }

    u16 seg = our_segment();
    u16 env_seg = (u16)(seg + env_dest / 16);
    overlay_plan.stack_top = stack_top;
    overlay_plan.env_source = (u16)(unsigned long)dos_environment;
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
