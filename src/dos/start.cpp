// Start-up and exit of a .COM: stack, zeroed storage, memory block sized
// to the program, environment copied in, command tail split into argv.

#include "command_tail.h"
#include "dos.h"
#include "streams.h"

int main(int argc, char **argv);

// The stack: the launcher's deepest use, measured in DOSBox by the probe
// (bench/memory.py), is about 920 bytes, at the start of a child; the rest
// is room for DOS and interrupt handlers that run on it.
#define STACK_BYTES 1280
#define STRING(x) #x
#define STRING_OF(x) STRING(x)
enum { stack_bytes = STACK_BYTES, environment_limit = 32768 };

extern "C" {
__attribute__((used, section(".bss.zz_stack"), aligned(16))) u8 stack_area[stack_bytes];
}

// Entry at 100h: check the memory DOS gave us, zero .bss, load the whole
// of ESP (32-bit addressing needs its upper half zero) and go on in C++.
asm(".section .startup,\"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    cld\n"
    "    movw 0x02, %ax\n"              // first segment beyond our memory
    "    movw %cs, %bx\n"
    "    subw %bx, %ax\n"
    "    cmpw $__program_paragraphs, %ax\n"
    "    jae 1f\n"
    "    movw $no_memory_text, %dx\n"
    "    movb $0x09, %ah\n"
    "    int $0x21\n"
    "    movw $0x4c01, %ax\n"
    "    int $0x21\n"
    "1:  movw $__bss_start, %di\n"
    "    movw $__bss_end, %cx\n"
    "    subw %di, %cx\n"
    "    xorb %al, %al\n"
    "    rep stosb\n"
    "    movl $stack_area + " STRING_OF(STACK_BYTES) ", %esp\n"
    "    xorl %ebp, %ebp\n"
    "    calll dos_start\n"
    "no_memory_text: .ascii \"Not enough memory\\r\\n$\"\n"
    ".text\n");

const char *dos_environment;
u16 dos_environment_bytes;

[[noreturn]] void dos_exit(u8 status)
{
    dos_regs_ad r = {dos_ah(0x4C, status), 0, 0, 0};
    dos_call(r);
    __builtin_unreachable();
}

// Bytes of the segment in FS, read by offset.
struct far_bytes {
    char operator[](u16 offset) const
    {
        char v;
        asm volatile("movb %%fs:(%1), %0" : "=q"(v) : "r"((unsigned long)offset) : "memory");
        return v;
    }
};

// Copies count bytes from offset 0 of segment seg to dst (in our segment,
// which ES holds): one string move with DS switched for it.
static void far_copy(char *dst, u16 seg, u16 count)
{
    unsigned long src = 0;
    asm volatile("pushw %%ds\n\t"
                 "movw %3, %%ds\n\t"
                 "rep movsb\n\t"
                 "popw %%ds"
                 : "+D"(dst), "+S"(src), "+c"(count)
                 : "r"(seg)
                 : "memory");
}

static u16 dos_version_major()
{
    dos_regs_ad r = {0x3000, 0, 0, 0};
    dos_call(r);
    return (u16)(r.ax & 0xFF);
}

// Copies the environment block behind .bss (a paragraph boundary), frees
// DOS's block and points the PSP at the copy, so that a child started
// later receives it. Returns the paragraphs the program then needs.
static u16 take_environment(u16 *path_offset)
{
    u16 env_seg = *(u16 *)(psp + 0x2C);
    char *copy = (char *)__bss_end;
    u16 bss_end = (u16)(unsigned long)__bss_end;
    // Our block, up to the end of our segment, and no more than the limit.
    u16 paragraphs = (u16)(*(u16 *)(psp + 2) - our_segment());
    if (paragraphs > 0xFFF)
        paragraphs = 0xFFF;
    u16 avail = (u16)(paragraphs * 16u - bss_end);
    if (avail > environment_limit)
        avail = environment_limit;
    // The block is measured in place and then copied whole; the strings
    // and the path each get their terminator even when avail cut them.
    u16 strings = 0;
    u16 n = 1;
    *path_offset = 0;
    if (env_seg != 0) {
        asm volatile("movw %0, %%fs" : : "r"(env_seg));
        far_bytes env;
        // Strings up to the empty one: a zero behind a zero, or at the start.
        char before = 0;
        for (; strings + 1 < avail; ++strings) {
            char c = env[strings];
            if (c == 0 && before == 0)
                break;
            before = c;
        }
        n = (u16)(strings + 1);
        dos_environment_bytes = n;
        // From DOS 3 on: a count word (1) and the program's full path.
        if (dos_version_major() >= 3 && n + 2 < avail && env[n] == 1 && env[n + 1] == 0) {
            n += 2;
            *path_offset = n;
            while (n + 1 < avail && env[n] != 0)
                ++n;
            ++n;
        }
        far_copy(copy, env_seg, n);
        dos_regs_ad r = {0x4900, 0, 0, 0};
        asm volatile("movw %0, %%es" : : "r"(env_seg));
        dos_call(r);
        asm volatile("pushw %%ds\n\tpopw %%es" : : : "memory");
        *(u16 *)(psp + 0x2C) = (u16)(our_segment() + bss_end / 16);
    } else {
        dos_environment_bytes = 1;
    }
    copy[strings] = 0;   // the empty string that closes the block
    copy[n - 1] = 0;     // the path's terminator, or the same byte again
    dos_environment = copy;
    return (u16)((bss_end + n + 15u) / 16u);
}

static void shrink_memory(u16 paragraphs)
{
    dos_regs_ad r = {0x4A00, paragraphs, 0, 0};
    dos_call(r);   // ES is our PSP
}

static char tail_text[command_tail_max + 2];
static char *arg_vector[command_args_max + 2];
static char empty_path[1];

extern "C" [[noreturn]] __attribute__((used)) void dos_start()
{
    u16 path_offset;
    u16 paragraphs = take_environment(&path_offset);
    shrink_memory(paragraphs);

    arg_vector[0] = path_offset ? (char *)dos_environment + path_offset : empty_path;
    u8 count = psp[0x80];
    int argc = 1 + split_command_tail(psp + 0x81, count, tail_text, arg_vector + 1,
                                      command_args_max);
    arg_vector[argc] = 0;

    int status = main(argc, arg_vector);
    out_flush();
    dos_exit((u8)status);
}
