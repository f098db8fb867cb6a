// Program start through load-and-execute: as a child that is waited for,
// or in the launcher's place. The program file is checked first, the same
// way in both modes, so that a file DOS could not load is reported as such.

#include "dos.h"
#include "exec_call.h"
#include "overlay.h"
#include "program_check.h"
#include "program_file.h"
#include "platform.h"

// By DOS error code from 1 on; any code past the table is error_other.
static const u8 start_errors[] = {error_inval,  error_noent, error_noent, error_other,
                                  error_other,  error_other, error_nomem, error_nomem,
                                  error_nomem,  error_2big,  error_noexec};

start_result start_error_from_dos(u16 code)
{
    u16 i = (u16)(code - 1);
    return i < sizeof start_errors ? (start_result)start_errors[i] : error_other;
}

start_result inspect_program(const char *path, program_needs *needs)
{
    i16 handle = dos_open(path);
    if (handle < 0)
        return start_error_from_dos((u16)-handle);
    u8 header[exe_header_bytes];
    i16 got = sys_read(handle, header, sizeof header);
    dos_regs4 seek = {0x4202, (u16)handle, 0, 0};
    bool seek_ok = dos_call(seek);
    sys_close(handle);
    if (got < 0 || !seek_ok)
        return error_other;
    u32 size = (u32)seek.ax | ((u32)seek.dx << 16);
    return program_paragraphs(header, (u16)got, size, &needs->paragraphs);
}

start_result check_program(const char *path, u16 keep, program_needs *needs)
{
    start_result error = inspect_program(path, needs);
    // DOS checks less on some kernels: a .COM too large for its segment
    // is loaded cut short, an .EXE given less than its minimum.
    if (error == start_ok && needs->paragraphs > room_after_shrink(keep, str_len(path)))
        error = error_nomem;
    return error;
}

start_result sys_exec(u8 mode, const char *full_path, const u8 *tail, u8 *status)
{
    program_needs needs;
    // An overlay is held to the room it would find with nothing kept here;
    // it then checks the room beside its resident part itself.
    start_result error = check_program(full_path, mode == mode_child ? keep_whole : 0, &needs);
    if (error != start_ok)
        return error;
    if (mode != mode_child)
        return overlay_exec(full_path, tail, needs);
    u16 code;
    if (!dos_load_exec(full_path, tail, &code))
        return start_error_from_dos(code);
    *status = (u8)dos_child_status();
    return start_ok;
}
