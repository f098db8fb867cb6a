// The console keyboard through DOS, so that PC-98 DOS serves it as well.
// When standard input is the console, its status and no-echo input
// services are used. When it is redirected (a file, NUL, AUX...), those
// would read the redirected input, and a wait would end on its bytes or
// never end at its end; the console device is then opened by name and
// read in raw mode, one byte a key code, with IOCTL input status as the
// test for a waiting key.

#include "dos.h"
#include "platform.h"

enum { not_chosen = -2, use_stdin = -1 };

static i16 keyboard = not_chosen;

static i16 choose_keyboard()
{
    enum { console = device_info_device | device_info_console_in };
    if ((dos_device_info(handle_stdin) & console) == console)
        return use_stdin;
    i16 handle = dos_open("CON");
    if (handle < 0)
        return use_stdin;   // no handle left: the standard input is all there is
    // Raw mode: a read returns each key as it comes, with no line editing
    // and no echo. The handle is ours alone, so nothing else changes.
    dos_regs4 set = {0x4401, (u16)handle, 0, (u16)((dos_device_info((u16)handle) & 0xFF) | device_info_raw)};
    dos_call(set, in_bx | in_dx);
    return handle;
}

static i16 keyboard_handle()
{
    if (keyboard == not_chosen)
        keyboard = choose_keyboard();
    return keyboard;
}

i16 key_available()
{
    i16 h = keyboard_handle();
    bool console = h == use_stdin;
    // 0Bh sets no carry; whatever the flag held before comes back, so only
    // the IOCTL status has its carry looked at.
    dos_regs4 r = {(u16)(console ? 0x0B00 : 0x4406), (u16)h, 0, 0};
    bool ok = dos_call(r, in_bx);
    return (console || ok) && (r.ax & 0xFF) == 0xFF;
}

i16 read_key()
{
    i16 h = keyboard_handle();
    // A raw read of one byte from CON, or 07h, which returns the key in AL.
    if (h != use_stdin) {
        u8 key = 0;
        sys_read(h, &key, 1);
        return key;
    }
    dos_regs4 r = {0x0700, 0, 0, 0};
    dos_call(r, in_none);
    return (i16)(r.ax & 0xFF);
}
