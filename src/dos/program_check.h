// The check of a program file made before every start, in either mode:
// that DOS can load it, and that it fits the memory it will find.
#ifndef VXM_PROGRAM_CHECK_H
#define VXM_PROGRAM_CHECK_H

#include "vxm.h"

// Paragraphs DOS needs to load a program file (PSP, load image and
// minimum allocation), as read from its header; above 0xFFFF for a .COM
// that cannot fit one segment.
struct program_needs {
    u32 paragraphs;
};

// start_ok when path opens and holds a program DOS can load (a non-empty
// .COM image or a sound 'MZ' header), else the error code.
start_result inspect_program(const char *path, program_needs *needs);

// inspect_program, and the program must also fit the room it finds with
// our block shrunk to keep paragraphs; start_ok, or the error code.
start_result check_program(const char *path, u16 keep, program_needs *needs);

// DOS error code of load-and-execute or of the file services, as an
// error code of a failed start.
start_result start_error_from_dos(u16 code);

// Paragraphs a program whose path has path_len bytes finds for its load
// once the launcher's block has shrunk to keep paragraphs (keep_whole:
// not at all): the largest free block then, less the environment DOS
// makes for it first.
enum { keep_whole = 0xFFFF };
u32 room_after_shrink(u16 keep, u16 path_len);

#endif
