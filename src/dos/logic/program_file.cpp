// The memory a .COM or an .EXE needs, from its header or its size.

#include "memory_plan.h"
#include "program_file.h"

enum { psp_paragraphs = 0x10, com_stack_bytes = 0x100, com_max = 0x10000 - 0x100 - 2 };

// An .EXE: its load image (the file's pages less the header) and its
// minimum allocation, behind a PSP.
static start_result exe_paragraphs(const u8 *h, u16 got, u32 *paragraphs)
{
    if (got < exe_header_bytes)
        return error_noexec;
    u16 last = word_at(h, exe_last_page_bytes), pages = word_at(h, exe_pages);
    u16 header = word_at(h, exe_header_paragraphs), min_alloc = word_at(h, exe_min_alloc);
    if (pages == 0 || last >= 512 || header < 2)
        return error_noexec;
    u32 image = (u32)pages * 512 - (last != 0 ? 512u - last : 0u);
    u32 header_bytes = (u32)header * 16;
    if (header_bytes >= image)
        return error_noexec;
    *paragraphs = paragraphs_for(image - header_bytes) + min_alloc + psp_paragraphs;
    return start_ok;
}

start_result program_paragraphs(const u8 *head, u16 got, u32 size, u32 *paragraphs)
{
    if (size == 0 || got == 0)
        return error_noexec;
    u16 signature = got >= 2 ? word_at(head, exe_signature) : 0;
    if (signature == 0x5A4D || signature == 0x4D5A)
        return exe_paragraphs(head, got, paragraphs);
    // A .COM, its PSP and the zero word DOS pushes must fit one segment;
    // it is given up to 64 KiB and wants some stack above its image.
    if (size > com_max) {
        *paragraphs = 0x10000;
        return start_ok;
    }
    u32 n = paragraphs_for(size + 0x100 + com_stack_bytes);
    *paragraphs = n > 0x1000 ? 0x1000 : n;
    return start_ok;
}
