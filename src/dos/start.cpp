// Start-up and exit of a .COM: stack, zeroed storage, memory block sized
// to the program, environment copied in, command tail split into argv.

#include "command_tail.h"
#include "dos.h"
#include "env_block.h"
#include "memory_plan.h"
#include "platform.h"
#include "runtime.h"
#include "texts.h"

int main(int argc, char **argv);

// The stack: the launcher's deepest use, measured by the probe in DOSBox
// 0.74 and in DOSBox-X as a PC-98 and as an IBM PC (tests/e2e, which
// checks it, and bench/memory.py, which gives the figure), comes at the
// start of a child; the rest is room for DOS and the interrupt handlers
// that run on it.
#define STACK_BYTES 960
#define STRING(x) #x
#define STRING_OF(x) STRING(x)
enum { stack_bytes = STACK_BYTES, environment_limit = 32768 };

extern "C" {
__attribute__((used, section(".bss.zz_stack"), aligned(16))) u8 stack_area[stack_bytes];
}

asm_offset(psp_record, psp_memory_end, memory_end, 0x02);

// Entry at 100h: a jump, in 8086 code, over child mode's resident part,
// so that the rest of the start-up lies in memory the part gives up. The
// processor test comes first, in 8086 code, on FLAGS bits 12-15 with bits
// 12-14 written set: an 8086/V30/186 reads bit 15 set (bits 12-15 always
// are), a 286 in real mode reads bits 12-14 clear (they always are), a
// 386 or later keeps what was written (bit 15 always clear). Older
// processors get the refusal on standard error and status 1. Then: check
// the memory DOS gave us, zero .bss but for the buffers com.ld names as
// written before read (a string step costs the same whatever its width;
// the stack is zeroed too, for the probe that measures its depth), load
// the whole of ESP (32-bit addressing needs its upper half zero) and go
// on in C++.
asm(".section .startup,\"ax\"\n"
    ".code16\n"
    ".globl _start, cpu_check, cpu_checked\n"
    "_start:\n"
    "    jmp cpu_check\n"
    ".section .startup.rest,\"ax\"\n"
    "cpu_check:\n"
    "    pushf\n"
    "    pushf\n"
    "    popw %ax\n"
    "    orb $0x70, %ah\n"              // try setting bits 12-14
    "    pushw %ax\n"
    "    popf\n"
    "    pushf\n"
    "    popw %ax\n"
    "    popf\n"                        // the flags as DOS left them
    "    testb $0x70, %ah\n"            // clear after setting: 286
    "    je 2f\n"
    "    testb $0x80, %ah\n"            // bit 15 set: 8086/V30/186
    "    je cpu_checked\n"
    "2:  movw $text_need_386, %dx\n"
    "    movw text_need_386_bytes, %cx\n"
    "    movw $2, %bx\n"
    "    movb $0x40, %ah\n"
    "    int $0x21\n"
    "    movw $0x4c01, %ax\n"
    "    int $0x21\n"
    "cpu_checked:\n"
    ".code16gcc\n"
    "    cld\n"
    "    movw psp_memory_end, %ax\n"    // first segment beyond our memory
    "    movw %cs, %bx\n"
    "    subw %bx, %ax\n"
    "    cmpw $__program_paragraphs, %ax\n"
    "    jae 1f\n"
    "    movzwl %sp, %esp\n"            // DOS's stack, within our block
    "    calll dos_no_memory\n"
    "1:  movw $__zeroed_start, %di\n"   // four bytes a step (com.ld)
    "    movw $__bss_dwords, %cx\n"
    "    xorl %eax, %eax\n"
    "    rep stosl\n"
    "    movl $stack_area + " STRING_OF(STACK_BYTES) ", %esp\n"
    "    xorl %ebp, %ebp\n"
    "    calll dos_start\n"
    "    calll dos_main\n"
    ".text\n");

const char *dos_environment;
u16 dos_environment_bytes;
u16 dos_environment_origin;

[[noreturn]] void dos_exit(u8 status)
{
    dos_regs4 r = {dos_ax(0x4C, status), 0, 0, 0};
    dos_call(r, in_none);
    __builtin_unreachable();
}

static u16 dos_version_major()
{
    dos_regs4 r = {0x3000, 0, 0, 0};
    dos_call(r, in_none);
    return (u16)(r.ax & 0xFF);
}

// Bytes of the memory block at seg, from its control block's size.
static u32 block_bytes(u16 seg)
{
    mcb_fields m = read_mcb((u16)(seg - 1));
    return m.type == 'M' || m.type == 'Z' ? (u32)m.size * 16 : 0xFFFFFFFFu;
}

extern "C" [[noreturn]] __attribute__((used)) void dos_no_memory()
{
    sys_write(handle_stderr, text_err_nomem, str_len(text_err_nomem));
    dos_exit(1);
}

// Copies the environment block behind .bss (a paragraph boundary), as a
// well-formed block with the path behind it, frees DOS's block and points
// the PSP at the copy, so that a child started later receives it. The
// copy stays within our block; when it cannot be made whole the start
// ends with the no-memory message. Returns the paragraphs then needed.
static u16 take_environment(u16 *path_offset)
{
    u16 env_seg = psp.environment;
    dos_environment_origin = env_seg;
    u8 *copy = __bss_end;
    u16 bss_end = near_offset(__bss_end);
    // Our block, up to the end of our segment, and no more than the limit.
    u16 paragraphs = (u16)(psp.memory_end - our_segment());
    if (paragraphs > 0xFFF)
        paragraphs = 0xFFF;
    u16 avail = paragraphs * 16u > bss_end ? (u16)(paragraphs * 16u - bss_end) : 0;
    if (avail > environment_limit)
        avail = environment_limit;
    env_layout layout = {0, 0, 0};
    if (env_seg != 0) {
        u32 source = block_bytes(env_seg);
        u16 count = source < avail ? (u16)source : avail;
        far_copy(copy, env_seg, 0, count);
        if (!env_read(copy, count, dos_version_major() >= 3, &layout))
            dos_no_memory();
    }
    u16 n = env_write(copy, avail, copy, layout);
    if (n == 0)
        dos_no_memory();
    if (env_seg != 0) {
        dos_regs4 r = {0x4900, 0, 0, 0};
        dos_call_es(r, env_seg, in_none);
    }
    psp.environment = (u16)(our_segment() + bss_end / 16);
    dos_environment = (const char *)copy;
    dos_environment_bytes = env_strings_bytes(layout);
    *path_offset = layout.path_at != 0 ? (u16)(dos_environment_bytes + 2) : 0;
    return (u16)paragraphs_for((u32)bss_end + n);
}

// Resizes our block (ES is our PSP); non-zero on success. When it cannot
// grow that far, *paragraphs is set to the most it can have.
static i16 resize_memory(u16 *paragraphs)
{
    dos_regs4 r = {0x4A00, *paragraphs, 0, 0};
    if (dos_call(r, in_bx))
        return 1;
    *paragraphs = r.bx;
    return 0;
}

// Paragraphs of our block that the program keeps: its image, storage and
// environment copy, at most a segment's. The read area lies behind them.
static u16 kept_paragraphs;
static u16 read_area_bytes;

static void shrink_memory(u16 paragraphs)
{
    kept_paragraphs = paragraphs;
    resize_memory(&paragraphs);
}

// The start gave back the memory above the program, which DOS then holds
// as a free block right behind ours: our block grows into it again, as
// far as our segment and read_area_max reach, or as far as DOS lets it
// (a failed resize tells how far that is).
u8 *sys_read_area(u16 *size)
{
    if (read_area_bytes == 0) {
        u16 room = (u16)(0x1000 - kept_paragraphs);
        u16 have = (u16)(kept_paragraphs + (room < read_area_max / 16 ? room : read_area_max / 16));
        if (resize_memory(&have) || resize_memory(&have))
            read_area_bytes = (u16)((have - kept_paragraphs) * 16);
    }
    *size = read_area_bytes;
    return (u8 *)(unsigned long)(kept_paragraphs * 16u);
}

void sys_drop_read_area()
{
    if (read_area_bytes != 0)
        shrink_memory(kept_paragraphs);
    read_area_bytes = 0;
}

// The batch right above the program's own memory, where the read area
// lay, as far as our segment reaches.
child_batch *sys_batch_area()
{
    u16 paragraphs = (u16)(kept_paragraphs + paragraphs_for(sizeof(child_batch)));
    if (paragraphs > 0x1000 || !resize_memory(&paragraphs))
        return 0;
    return (child_batch *)(unsigned long)(kept_paragraphs * 16u);
}

// Written while the start-up runs: zeroed storage, which never lies over
// its code (com.ld).
static char tail_text[command_tail_max + 2];
static char *arg_vector[command_args_max + 2];
static char empty_path[1];
static int arg_count;

// What runs once, before main, in the section that storage written later
// lies over: the environment, the memory block and the arguments.
extern "C" __attribute__((used, section(".start_once.dos_start"))) void dos_start()
{
    u16 path_offset;
    u16 paragraphs = take_environment(&path_offset);
    shrink_memory(paragraphs);

    arg_vector[0] = path_offset ? (char *)dos_environment + path_offset : empty_path;
    arg_count = 1 + split_command_tail(psp.tail_text, psp.tail_count, tail_text,
                                       arg_vector + 1, command_args_max);
    arg_vector[arg_count] = 0;
}

extern "C" [[noreturn]] __attribute__((used)) void dos_main()
{
    int status = main(arg_count, arg_vector);
    out_flush();
    dos_exit((u8)status);
}
