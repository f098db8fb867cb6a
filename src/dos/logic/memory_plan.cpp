// The room a program finds: the chain walk and the environment's share.

#include "memory_plan.h"

mcb_fields mcb_decode(const u8 header[mcb_header_bytes])
{
    mcb_fields m;
    m.type = header[mcb_type];
    m.owner = word_at(header, mcb_owner);
    m.size = word_at(header, mcb_size);
    return m;
}

i16 free_walk_start(free_walk *w, const mcb_fields &ours, u16 psp_seg, u16 keep)
{
    w->freed = 0;
    w->steps = 0;
    w->more = 0;
    w->next = (u16)(psp_seg + ours.size);
    if (keep >= ours.size)
        return 0;
    w->freed = (u32)ours.size - keep - 1;   // less the new block's header
    w->more = ours.type == 'M';
    return 1;
}

void free_walk_step(free_walk *w, const mcb_fields &m)
{
    w->more = 0;
    if ((m.type != 'M' && m.type != 'Z') || m.owner != 0)
        return;
    // Merging frees the block's header too: a size of 0x20 adds 0x21.
    w->freed += (u32)m.size + 1;
    w->next = (u16)(w->next + m.size + 1);
    ++w->steps;
    w->more = m.type == 'M' && w->steps < mcb_walk_max;
}

u32 child_env_paragraphs(u16 env_bytes, u16 path_len)
{
    // With 100 and 10 bytes, 113 fill 8 paragraphs, and the header makes 9.
    return paragraphs_for((u32)env_bytes + 2 + path_len + 1) + 1;
}

u32 program_room(u32 freed, u16 largest, u32 env_paragraphs)
{
    u32 room = largest > freed ? largest : freed;
    return room > env_paragraphs ? room - env_paragraphs : 0;
}
