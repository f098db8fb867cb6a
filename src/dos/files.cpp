// Handle I/O, the current directory and file existence through int 21h.

#include "dos.h"
#include "platform.h"

i16 sys_write(i16 handle, const void *data, u16 count)
{
    dos_regs r = {0x4000, (u16)handle, count, (u16)(unsigned long)data, 0, 0};
    return dos_call(r) ? (i16)r.ax : -1;
}

i16 sys_is_device(i16 handle)
{
    dos_regs r = {0x4400, (u16)handle, 0, 0, 0, 0};
    return dos_call(r) && (r.dx & 0x80) ? 1 : 0;
}

i16 sys_open_read(const char *path)
{
    dos_regs r = {0x3D00, 0, 0, (u16)(unsigned long)path, 0, 0};
    return dos_call(r) ? (i16)r.ax : -1;
}

i16 sys_read(i16 handle, void *buffer, u16 count)
{
    dos_regs r = {0x3F00, (u16)handle, count, (u16)(unsigned long)buffer, 0, 0};
    return dos_call(r) ? (i16)r.ax : -1;
}

i16 sys_current_dir(u8 drive, char *buffer, u16 size)
{
    char dir[64];
    if (drive == 0) {
        dos_regs q = {0x1900, 0, 0, 0, 0, 0};
        dos_call(q);
        drive = (u8)((q.ax & 0xFF) + 1);
    }
    dos_regs r = {0x4700, 0, 0, drive, (u16)(unsigned long)dir, 0};
    if (!dos_call(r))
        return 0;
    u16 n = 0;
    while (n < 64 && dir[n] != 0)
        ++n;
    if (n == 64 || (u16)(n + 4) > size)
        return 0;
    buffer[0] = (char)('A' + drive - 1);
    buffer[1] = ':';
    buffer[2] = '\\';
    for (u16 i = 0; i <= n; ++i)
        buffer[3 + i] = i < n ? dir[i] : 0;
    return 1;
}

// Find-first with the DTA in our own storage: hidden, system and
// read-only files count; directories and labels do not.
i16 sys_file_exists(const char *path)
{
    static u8 dta[43];
    dos_regs set = {0x1A00, 0, 0, (u16)(unsigned long)dta, 0, 0};
    dos_call(set);
    dos_regs r = {0x4E00, 0, 0x07, (u16)(unsigned long)path, 0, 0};
    if (!dos_call(r))
        return 0;
    return (dta[0x15] & 0x18) == 0;
}
