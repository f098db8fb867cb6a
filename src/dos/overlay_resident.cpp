// The resident part of an overlay start, in 16-bit code assembled for its
// destination: it runs at offset 100h of the launcher's segment, right
// behind the PSP. Only the plan in .bss tells it where things are.

#include <stddef.h>

#include "overlay.h"

extern "C" {
__attribute__((used)) overlay_plan_record overlay_plan;
}

// The offsets the code below reads the plan at.
static_assert(offsetof(overlay_plan_record, stack_top) == 0, "plan layout");
static_assert(offsetof(overlay_plan_record, env_source) == 2, "plan layout");
static_assert(offsetof(overlay_plan_record, env_dest) == 4, "plan layout");
static_assert(offsetof(overlay_plan_record, env_bytes) == 6, "plan layout");
static_assert(offsetof(overlay_plan_record, keep_paragraphs) == 8, "plan layout");
static_assert(offsetof(overlay_plan_record, data_bytes) == 10, "plan layout");
static_assert(offsetof(overlay_plan_record, params) == 12, "plan layout");
static_assert(offsetof(overlay_plan_record, path) == 26, "plan layout");

// The resident part: params and path go behind its code, the stack above
// them, the environment above the stack; then the block shrinks to keep,
// load-and-execute runs the program and the child's return code becomes
// ours. Everything it copies lies above its destination, so forward
// copies are safe; the plan is read before the environment copy starts.
// A failure here can only end the process: status 2.
//
// overlay_enter copies the code to 100h. It lies behind the code it
// copies, which starts at 100h or above, so the copy never reaches it.
asm(".pushsection .text.overlay_resident,\"ax\"\n"
    ".code16\n"
    ".globl overlay_resident_start, overlay_resident_end, overlay_enter\n"
    "overlay_resident_start:\n"
    "    cld\n"
    "    movw $overlay_plan+12, %si\n"
    "    movw $(overlay_resident_end - overlay_resident_start + 0x100), %di\n"
    "    movw overlay_plan+10, %cx\n"
    "    rep movsb\n"
    "    movw overlay_plan+0, %sp\n"
    "    movw overlay_plan+2, %si\n"
    "    movw overlay_plan+4, %di\n"
    "    movw overlay_plan+6, %cx\n"
    "    movw overlay_plan+8, %bx\n"
    "    rep movsb\n"
    "    movb $0x4a, %ah\n"
    "    int $0x21\n"
    "    jc 1f\n"
    // DOS 2 loses SS:SP in load-and-execute; CS still reaches them.
    "    movw %sp, %cs:(2f - overlay_resident_start + 0x100)\n"
    "    movw $(overlay_resident_end - overlay_resident_start + 0x100), %bx\n"
    "    leaw 14(%bx), %dx\n"
    "    movw $0x4b00, %ax\n"
    "    int $0x21\n"
    "    movw %cs, %bx\n"
    "    cli\n"
    "    movw %bx, %ss\n"
    "    movw %cs:(2f - overlay_resident_start + 0x100), %sp\n"
    "    sti\n"
    "    jc 1f\n"
    "    movb $0x4d, %ah\n"
    "    int $0x21\n"
    "    movb $0x4c, %ah\n"
    "    int $0x21\n"
    "1:  movw $0x4c02, %ax\n"
    "    int $0x21\n"
    "2:  .word 0\n"
    "overlay_resident_end:\n"
    "overlay_enter:\n"
    "    cld\n"
    "    movw $overlay_resident_start, %si\n"
    "    movw $0x100, %di\n"
    "    movw $(overlay_resident_end - overlay_resident_start), %cx\n"
    "    rep movsb\n"
    "    movw $0x100, %ax\n"
    "    jmp *%ax\n"
    ".code16gcc\n"
    ".popsection\n");
