// What a program file asks of memory, read from its first bytes and its
// size: the check made before every start, in either mode.
#ifndef VXM_PROGRAM_FILE_H
#define VXM_PROGRAM_FILE_H

#include "vxm.h"

// An .EXE header's words that the check reads, by their offsets, and the
// bytes it looks at.
enum {
    exe_signature = 0x00,      // 'MZ' (or 'ZM')
    exe_last_page_bytes = 0x02,
    exe_pages = 0x04,          // 512-byte pages of the file, the last one counted whole
    exe_header_paragraphs = 0x08,
    exe_min_alloc = 0x0A,      // paragraphs needed beyond the load image
    exe_header_bytes = 28,
};

// Paragraphs DOS needs to load the file (PSP, load image, minimum
// allocation): above 0xFFFF for a .COM too large for one segment. head
// holds the first got bytes (at most exe_header_bytes are looked at),
// size is the file's length. start_ok and *paragraphs set for a program
// DOS can load; error_noexec for an empty file or an .EXE header that is
// not whole or leaves no image.
start_result program_paragraphs(const u8 *head, u16 got, u32 size, u32 *paragraphs);

#endif
