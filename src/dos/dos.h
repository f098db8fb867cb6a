// Calls into DOS (int 21h) and the program's own memory layout.
//
// The DOS build links with LTO: a global that only assembly names (in an
// asm string) must be declared extern "C" and __attribute__((used)), or it
// is dropped and the reference silently resolves to nothing.
#ifndef VXM_DOS_H
#define VXM_DOS_H

#include "psp.h"
#include "vxm.h"

extern u8 __bss_end[];

// An offset into a record as an assembler symbol (.equ name, offset) for
// the code in assembly, pinned to the record's layout.
#define asm_offset(record, name, field, offset)                      \
    static_assert(offsetof(record, field) == offset, "record layout"); \
    asm(".equ " #name ", " #offset)

// The registers among BX, CX and DX that a service reads. The others
// reach DOS as they happen to be, with no code to load them.
enum { in_none = 0, in_bx = 1, in_cx = 2, in_dx = 4, in_all = 7 };

// A fixed value goes into its register with a 16-bit move, which needs no
// size prefix here; the compiler's own load would be a 32-bit one, two
// bytes and the prefix longer. A register the service does not read is
// only declared loaded.
#define DOS_LOAD(field, reg, read)                                             \
    do {                                                                       \
        if (!(read))                                                           \
            asm("" : "=" reg(r.field));                                        \
        else if (__builtin_constant_p(r.field) && r.field == 0)                \
            asm("xorw %0, %0" : "=" reg(r.field) : : "cc");                    \
        else if (__builtin_constant_p(r.field))                                \
            asm("movw %1, %0" : "=" reg(r.field) : "ri"(r.field));             \
    } while (0)

struct dos_regs {
    u16 ax, bx, cx, dx, si, di;
};

// int 21h with the registers given; non-zero when carry came back clear.
inline i16 dos_call(dos_regs &r)
{
    bool carry;
    asm volatile("int $0x21"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                   "+D"(r.di), "=@ccc"(carry)
                 :
                 : "memory", "cc");
    return carry ? 0 : 1;
}

// The four registers AX to DX alone, for the services that take nothing
// in SI or DI and keep them: no code loads or saves those two around the
// call.
struct dos_regs4 {
    u16 ax, bx, cx, dx;
};

// Always inlined: the registers then stay in registers, where an outlined
// call would pass them all through memory.
force_inline(dos_call4) inline i16 dos_call(dos_regs4 &r, u8 in = in_all)
{
    bool carry;
    DOS_LOAD(ax, "a", true);
    DOS_LOAD(bx, "b", in & in_bx);
    DOS_LOAD(cx, "c", in & in_cx);
    DOS_LOAD(dx, "d", in & in_dx);
    asm volatile("int $0x21"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(carry)
                 :
                 : "memory", "cc");
    return carry ? 0 : 1;
}

// int 21h with ES set to seg for the call (the memory block services);
// ES is DS again after it.
inline i16 dos_call_es(dos_regs4 &r, u16 seg, u8 in = in_all)
{
    asm volatile("movw %0, %%es" : : "r"(seg));
    i16 ok = dos_call(r, in);
    asm volatile("pushw %%ds\n\tpopw %%es" : : : "memory");
    return ok;
}

// The offset of p in our segment, as DOS takes it in a register.
inline u16 near_offset(const volatile void *p) { return (u16)(unsigned long)p; }

inline u16 our_segment()
{
    u16 seg;
    asm volatile("movw %%cs, %0" : "=r"(seg));
    return seg;
}

// The AX of a service: function number in AH, sub-function in AL.
inline u16 dos_ax(u8 ah, u8 al) { return (u16)((ah << 8) | al); }

[[noreturn]] void dos_exit(u8 status);

// Opens path for reading, in binary; the programs we start do not inherit
// the handle (bit 7 of the open mode, DOS 3.0 and later), so that none
// holds one of DOS's file entries for as long as it stays resident. The
// handle, or minus DOS's error code.
i16 dos_open(const char *path);

// IOCTL device information of a handle; 0 when the handle is not open.
// Its bits for a character device: the device itself, the console's
// input, raw mode.
enum { device_info_device = 0x80, device_info_console_in = 0x01, device_info_raw = 0x20 };
u16 dos_device_info(u16 handle);

// Copies count bytes from seg:offset to dst (in our segment, which ES
// holds): one string move with DS switched for it.
void far_copy(u8 *dst, u16 seg, u16 offset, u16 count);
// The byte and the little-endian word at seg:offset.
u8 far_byte(u16 seg, u16 offset);
u16 far_word(u16 seg, u16 offset);

// The segment of the first memory control block, from the list of lists
// (int 21h 52h).
u16 first_mcb_segment();

struct mcb_fields;
// The memory control block at seg.
mcb_fields read_mcb(u16 seg);

// The environment, copied into the program's own memory at start-up.
extern const char *dos_environment;
extern u16 dos_environment_bytes;   // strings and the closing empty string
// The segment of the block DOS gave us (freed once copied; 0 for none).
extern u16 dos_environment_origin;

#endif
