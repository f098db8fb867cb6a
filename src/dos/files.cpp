// Handle I/O, the current directory and file existence through int 21h.

#include "dos.h"
#include "platform.h"

i16 sys_write(i16 handle, const void *data, u16 count)
{
    dos_regs4 r = {0x4000, (u16)handle, count, near_offset(data)};
    return dos_call(r) ? (i16)r.ax : -1;
}

u16 dos_device_info(u16 handle)
{
    dos_regs4 r = {0x4400, handle, 0, 0};
    return dos_call(r, in_bx) ? r.dx : 0;
}

i16 sys_is_device(i16 handle)
{
    return dos_device_info((u16)handle) & device_info_device ? 1 : 0;
}

i16 dos_open(const char *path)
{
    dos_regs4 r = {0x3D80, 0, 0, near_offset(path)};
    return dos_call(r, in_dx) ? (i16)r.ax : (i16)-r.ax;
}

i16 sys_open_read(const char *path)
{
    i16 h = dos_open(path);
    return h < 0 ? -1 : h;
}

i16 sys_read(i16 handle, void *buffer, u16 count)
{
    dos_regs4 r = {0x3F00, (u16)handle, count, near_offset(buffer)};
    return dos_call(r) ? (i16)r.ax : -1;
}

// From the current position, CX:DX the signed distance.
i16 sys_seek_back(i16 handle, u16 count)
{
    dos_regs4 r = {0x4201, (u16)handle, 0xFFFF, (u16)-count};
    if (count == 0)
        r.cx = 0;
    return dos_call(r);
}

void sys_close(i16 handle)
{
    dos_regs4 r = {0x3E00, (u16)handle, 0, 0};
    dos_call(r, in_bx);
}

// DOS writes the directory, at most 64 bytes with its terminator, straight
// behind the drive letter, colon and backslash put in front of it.
i16 sys_current_dir(u8 drive, char *buffer, u16 size)
{
    if (size < 3 + 64)
        return 0;
    if (drive == 0) {
        dos_regs4 q = {0x1900, 0, 0, 0};
        dos_call(q, in_none);
        drive = (u8)((q.ax & 0xFF) + 1);
    }
    dos_regs r = {0x4700, 0, 0, drive, near_offset(buffer + 3), 0};
    if (!dos_call(r))
        return 0;
    buffer[0] = (char)('A' + drive - 1);
    buffer[1] = ':';
    buffer[2] = '\\';
    return 1;
}

// Find-first with the DTA at the PSP's command tail, free once the
// start-up has split it (and set there again: a child's start may have
// moved it): hidden, system and read-only files count; directories and
// labels do not, nor character devices, which DOS 3 and later find by
// name in any existing directory (extension ignored) and mark 40h.
// Nothing is opened: a device is never touched by the search.
i16 sys_file_exists(const char *path)
{
    dos_regs4 set = {0x1A00, 0, 0, near_offset(&psp.default_dta)};
    dos_call(set, in_dx);
    dos_regs4 r = {0x4E00, 0, attribute_read_only | attribute_hidden | attribute_system,
                   near_offset(path)};
    if (!dos_call(r, in_cx | in_dx))
        return 0;
    return (psp.default_dta.attribute &
            (attribute_label | attribute_directory | attribute_device)) == 0;
}
