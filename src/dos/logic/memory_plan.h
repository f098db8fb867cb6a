// Memory arithmetic of a start: the room a program finds once the
// launcher has shrunk, read from the chain of memory control blocks.
#ifndef VXM_MEMORY_PLAN_H
#define VXM_MEMORY_PLAN_H

#include "vxm.h"

// A memory control block: type 'M', or 'Z' for the last; owner 0 when
// free; size in paragraphs, its header not counted.
struct mcb_fields {
    u8 type;
    u16 owner, size;
};

// The little-endian word at offset at of p, as DOS's records hold them.
inline u16 word_at(const u8 *p, u16 at) { return (u16)(p[at] | (p[at + 1] << 8)); }

// The header as DOS lays it out: the fields' offsets and its bytes read.
enum { mcb_type = 0, mcb_owner = 1, mcb_size = 3, mcb_header_bytes = 5 };
mcb_fields mcb_decode(const u8 header[mcb_header_bytes]);

// Paragraphs that hold bytes bytes.
inline u32 paragraphs_for(u32 bytes) { return (bytes + 15) >> 4; }

// Walk over the free blocks behind our own, which merge with what our
// block frees when it shrinks to keep paragraphs.
struct free_walk {
    u32 freed;      // paragraphs free behind the kept part so far
    u16 next;       // segment of the next block to read
    u16 steps;
    u8 more;        // non-zero while next is to be read
};

enum { mcb_walk_max = 64 };

// Starts the walk at our own block (segment psp_seg - 1). 0 when keep
// leaves nothing to free.
i16 free_walk_start(free_walk *w, const mcb_fields &ours, u16 psp_seg, u16 keep);

// Takes the block read at w->next; then w->more tells whether to read
// w->next again. A block in use, a damaged one, the last one or the
// step limit ends the walk.
void free_walk_step(free_walk *w, const mcb_fields &m);

// Paragraphs DOS takes for a child's environment: our strings, the count
// word and the program path, in a block with its own header.
u32 child_env_paragraphs(u16 env_bytes, u16 path_len);

// The room a program's load gets: the larger of the freed run and the
// largest free block elsewhere, less the environment DOS makes first.
u32 program_room(u32 freed, u16 largest, u32 env_paragraphs);

#endif
