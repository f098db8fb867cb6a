// Program start through load-and-execute: as a child that is waited for,
// or in the launcher's place. The program file is checked first, the same
// way in both modes, so that a file DOS could not load is reported as such.

#include "dos.h"
#include "exec_call.h"
#include "overlay.h"
#include "program_file.h"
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

i16 inspect_program(const char *path, program_needs *needs)
{
    dos_regs_ad open = {0x3D00, 0, 0, (u16)(unsigned long)path};
    if (!dos_call(open, in_dx))
        return start_error_from_dos(open.ax);
    u16 handle = open.ax;
    u8 header[exe_header_bytes];
    dos_regs_ad read = {0x3F00, handle, sizeof header, (u16)(unsigned long)header};
    bool read_ok = dos_call(read);
    dos_regs_ad seek = {0x4202, handle, 0, 0};
    bool seek_ok = dos_call(seek);
    dos_regs_ad close = {0x3E00, handle, 0, 0};
    dos_call(close, in_bx);
    if (!read_ok || !seek_ok)
        return error_other;
    u32 size = (u32)seek.ax | ((u32)seek.dx << 16);
    return program_paragraphs(header, read.ax, size, &needs->paragraphs);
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
    // DOS checks less on some kernels: a .COM too large for its segment
    // is loaded cut short, an .EXE given less than its minimum.
    if (needs.paragraphs > child_room(str_len(full_path))) {
        start_error = ENOMEM;
        return -1;
    }
    u16 code;
    if (!dos_load_exec(full_path, tail, &code)) {
        start_error = start_error_from_dos(code);
        return -1;
    }
    return (i16)(dos_child_status() & 0xFF);
}
