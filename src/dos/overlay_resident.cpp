// The resident part of an overlay start, in 16-bit code assembled for its
// destination: it runs at offset 100h of the launcher's segment, right
// behind the PSP. Only the plan in .bss tells it where things are.

#include "dos.h"
#include "overlay.h"

extern "C" {
__attribute__((used)) overlay_plan_record overlay_plan;
}

// The offsets the code below reads the plan at, each pinned to the
// record's layout.
#define plan_offset(name, field, offset) asm_offset(overlay_plan_record, name, field, offset)

plan_offset(overlay_env_source, env_source, 0);
plan_offset(overlay_env_dest, env_dest, 2);
plan_offset(overlay_env_bytes, env_bytes, 4);
plan_offset(overlay_keep_paragraphs, keep_paragraphs, 6);
plan_offset(overlay_path_bytes, path_bytes, 8);
plan_offset(overlay_path_source, path_source, 10);
plan_offset(overlay_params, params, 12);
static_assert(sizeof(exec_params) == 14, "load-and-execute parameters");
asm(".equ exec_params_bytes, 14");
static_assert(overlay_stack_bytes == 160, "stack size");
asm(".equ overlay_stack_bytes, 160");

// The resident part: params go behind its code, the stack above them, the
// path above the stack and the environment above the path; then the
// block shrinks to keep,
// load-and-execute runs the program and the child's return code becomes
// ours. Everything it copies lies above its destination, so forward
// copies are safe; the plan is read before the environment copy starts.
// A failure here can only end the process: status 2.
//
// overlay_enter copies the code to 100h. It lies behind the code it
// copies, which starts at 100h or above, so the copy never reaches it.
// Its labels are linked where the code lies in the image; moved_at gives
// a label's offset once the code is at 100h.
#define moved_at(label) "(" label " - overlay_resident_start + overlay_origin)"

asm(".pushsection .text.overlay_resident,\"ax\"\n"
    ".code16\n"
    ".globl overlay_resident_start, overlay_resident_end, overlay_enter\n"
    ".equ overlay_origin, 0x100\n"
    "overlay_resident_start:\n"
    "    cld\n"
    "    movw $overlay_plan + overlay_params, %si\n"
    "    movw $" moved_at("overlay_resident_end") ", %di\n"
    "    movb $exec_params_bytes, %cl\n"   // CX is 0 from overlay_enter's copy
    "    rep movsb\n"
    // The stack, right behind the parameters, zeroed for the probe that
    // measures how deep it goes.
    "    movb $overlay_stack_bytes / 2, %cl\n"
    "    xorw %ax, %ax\n"
    "    rep stosw\n"
    "    movw $overlay_stack_top, %sp\n"
    "    movw %sp, %di\n"
    "    movw overlay_plan + overlay_path_source, %si\n"
    "    movw overlay_plan + overlay_path_bytes, %cx\n"
    "    rep movsb\n"
    "    movw overlay_plan + overlay_env_source, %si\n"
    "    movw overlay_plan + overlay_env_dest, %di\n"
    "    movw overlay_plan + overlay_env_bytes, %cx\n"
    "    movw overlay_plan + overlay_keep_paragraphs, %bx\n"
    "    rep movsb\n"
    "    movb $0x4a, %ah\n"
    "    int $0x21\n"
    "    jc .Loverlay_failed\n"
    "    movw $" moved_at("overlay_resident_end") ", %bx\n"
    "    movw %sp, %dx\n"
    "    movw $0x4b00, %ax\n"
    "    int $0x21\n"
    // DOS 2 loses SS:SP in load-and-execute; the stack's top is fixed.
    "    movw %cs, %bx\n"
    "    cli\n"
    "    movw %bx, %ss\n"
    "    movw $overlay_stack_top, %sp\n"
    "    sti\n"
    "    jc .Loverlay_failed\n"
    "    movb $0x4d, %ah\n"
    "    int $0x21\n"
    "    movb $0x4c, %ah\n"
    "    int $0x21\n"
    ".Loverlay_failed:\n"
    "    movw $0x4c02, %ax\n"
    "    int $0x21\n"
    "overlay_resident_end:\n"
    "overlay_enter:\n"
    "    cld\n"
    "    movw $overlay_resident_start, %si\n"
    "    movw $overlay_origin, %di\n"
    "    movw $(overlay_resident_end - overlay_resident_start), %cx\n"
    "    rep movsb\n"
    "    movw $overlay_origin, %ax\n"
    "    jmp *%ax\n"
    // The stack's top once the code is at 100h: above the parameters,
    // on a word.
    ".globl overlay_stack_top\n"
    ".equ overlay_stack_top, (" moved_at("overlay_resident_end")
    " + exec_params_bytes + overlay_stack_bytes + 1) & -2\n"
    ".code16gcc\n"
    ".popsection\n");
