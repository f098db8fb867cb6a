// The program segment prefix, DOS's record of a process, at offset 0 of
// its segment; and the record find-first leaves in the disk transfer
// area, which DOS points at the PSP's command tail when a program starts.
#ifndef VXM_PSP_H
#define VXM_PSP_H

#include <stddef.h>

#include "vxm.h"

// Find-first and find-next (int 21h 4Eh, 4Fh), and the attribute bits
// of a directory entry.
enum {
    attribute_read_only = 0x01,
    attribute_hidden = 0x02,
    attribute_system = 0x04,
    attribute_label = 0x08,
    attribute_directory = 0x10,
    attribute_device = 0x40,   // a character device, found by its name
};
struct __attribute__((packed)) find_record {
    u8 dos_reserved[21];
    u8 attribute;
    u16 time, date;
    u32 size;
    char name[13];
};

struct __attribute__((packed)) psp_record {
    u8 exit_call[2];             // int 20h
    u16 memory_end;              // first segment beyond the program's memory
    u8 dos_reserved_04[6];
    u32 terminate_vector, break_vector, error_vector;
    u16 parent;                  // the parent's PSP segment
    u8 handles[20];              // the job file table: DOS's file entry of each handle
    u16 environment;             // segment of the environment block
    u32 dos_stack;               // SS:SP on entry to the last int 21h call
    u16 handle_count;
    u32 handle_table;
    u32 previous_psp;
    u8 dos_reserved_3c[20];
    u8 dos_call[3];              // int 21h, retf
    u8 dos_reserved_53[9];
    u8 fcb1[16];
    u8 fcb2[20];
    union {
        // Count byte, text, CR, as the program was started with; split
        // into the arguments at start-up, and free from then on.
        struct {
            u8 tail_count;
            u8 tail_text[127];
        };
        u8 command_tail[128];
        find_record default_dta;
    };
};

static_assert(offsetof(psp_record, memory_end) == 0x02, "PSP layout");
static_assert(offsetof(psp_record, terminate_vector) == 0x0A, "PSP layout");
static_assert(offsetof(psp_record, parent) == 0x16, "PSP layout");
static_assert(offsetof(psp_record, handles) == 0x18, "PSP layout");
static_assert(offsetof(psp_record, environment) == 0x2C, "PSP layout");
static_assert(offsetof(psp_record, dos_stack) == 0x2E, "PSP layout");
static_assert(offsetof(psp_record, handle_count) == 0x32, "PSP layout");
static_assert(offsetof(psp_record, previous_psp) == 0x38, "PSP layout");
static_assert(offsetof(psp_record, dos_call) == 0x50, "PSP layout");
static_assert(offsetof(psp_record, fcb1) == 0x5C, "PSP layout");
static_assert(offsetof(psp_record, fcb2) == 0x6C, "PSP layout");
static_assert(offsetof(psp_record, tail_count) == 0x80, "PSP layout");
static_assert(offsetof(psp_record, tail_text) == 0x81, "PSP layout");
static_assert(sizeof(psp_record) == 256, "PSP layout");
static_assert(offsetof(find_record, attribute) == 0x15, "find-first record layout");
static_assert(offsetof(find_record, size) == 0x1A, "find-first record layout");
static_assert(sizeof(find_record) == 43, "find-first record layout");

// Our own PSP (src/dos/com.ld puts the symbol at offset 0).
extern psp_record psp;

#endif
