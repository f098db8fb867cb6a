// Program start through load-and-execute: as a child that is waited for,
// or in the launcher's place. The program file is checked first so that a
// file DOS could not load is reported as such.

#include "dos.h"
#include "exec_call.h"
#include "overlay.h"
#include "platform.h"

i16 start_error;

// By DOS error code from 1 on; 0 for the codes that share error_other.
static const u8 start_errors[] = {EINVAL, ENOENT, ENOENT, 0, 0, 0, ENOMEM, ENOMEM, ENOMEM, E2BIG, ENOEXEC};

i16 start_error_from_dos(u16 code)
{
    u16 i = (u16)(code - 1);
    u8 error = i < sizeof start_errors ? start_errors[i] : 0;
    return error != 0 ? error : (i16)error_other;
}

enum { psp_paragraphs = 0x10, com_stack_bytes = 0x100 };

// The part of an .EXE header that tells the memory it needs.
struct __attribute__((packed)) exe_header {
    u16 signature;          // 'MZ' (or 'ZM')
    u16 last_page_bytes;    // bytes in the last 512-byte page, 0 for a full one
    u16 pages;              // 512-byte pages of the file's image, header included
    u16 relocations;
    u16 header_paragraphs;
    u16 min_alloc;          // paragraphs wanted beyond the image
    u16 rest[8];
};
static_assert(sizeof(exe_header) == 28, "the formatted part of an .EXE header");

// The memory an .EXE asks for: its load image and minimum allocation. A
// header that leaves no image, or is not whole, makes no program.
static i16 exe_needs(const exe_header &h, u16 got, program_needs *needs)
{
    if (got < sizeof h)
        return ENOEXEC;
    u16 last = h.last_page_bytes, pages = h.pages, header = h.header_paragraphs;
    if (pages == 0 || last >= 512 || header < 2)
        return ENOEXEC;
    u32 image = (u32)pages * 512 - (last != 0 ? 512u - last : 0u);
    u32 header_bytes = (u32)header * 16;
    if (header_bytes >= image)
        return ENOEXEC;
    needs->paragraphs = ((image - header_bytes + 15) >> 4) + h.min_alloc + psp_paragraphs;
    return 0;
}

i16 inspect_program(const char *path, program_needs *needs)
{
    dos_regs_ad open = {0x3D00, 0, 0, (u16)(unsigned long)path};
    if (!dos_call(open))
        return start_error_from_dos(open.ax);
    u16 handle = open.ax;
    exe_header header;
    dos_regs_ad read = {0x3F00, handle, sizeof header, (u16)(unsigned long)&header};
    bool read_ok = dos_call(read);
    dos_regs_ad seek = {0x4202, handle, 0, 0};
    bool seek_ok = dos_call(seek);
    dos_regs_ad close = {0x3E00, handle, 0, 0};
    dos_call(close);
    if (!read_ok || !seek_ok)
        return error_other;
    u32 size = (u32)seek.ax | ((u32)seek.dx << 16);
    u16 got = read.ax;
    if (size == 0 || got == 0)
        return ENOEXEC;
    if (got >= 2 && (header.signature == 0x5A4D || header.signature == 0x4D5A))
        return exe_needs(header, got, needs);
    // A .COM, its PSP and a stack word must fit one segment; DOS gives it
    // up to 64 KiB, and it wants some stack above the image.
    if (size > 0x10000 - 0x100 - 2) {
        needs->paragraphs = 0x10000;
        return 0;
    }
    needs->paragraphs = (size + 0x100 + com_stack_bytes + 15) >> 4;
    if (needs->paragraphs > 0x1000)
        needs->paragraphs = 0x1000;
    return 0;
}

i16 sys_exec(u8 mode, const char *full_path, const u8 *tail)
{
    program_needs needs = {0};
    i16 error = mode == mode_child || mode == mode_overlay ? inspect_program(full_path, &needs)
                                                            : (i16)EINVAL;
    if (error != 0) {
        start_error = error;
        return -1;
    }
    if (mode == mode_overlay)
        return overlay_exec(full_path, tail, needs);
    u16 code;
    if (!dos_load_exec(full_path, tail, &code)) {
        start_error = start_error_from_dos(code);
        return -1;
    }
    return (i16)(dos_child_status() & 0xFF);
}
