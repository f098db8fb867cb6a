// The resident part of child mode, 16-bit code that runs where it was
// linked: right behind the entry jump, which the linker script puts
// first. Above it lie the texts it writes, its stack (zeroed, so that a
// probe can tell how deep it went) and its data: the plan, then the batch
// text.

#include <stddef.h>

#include "child_resident.h"

extern "C" {
__attribute__((used)) child_plan_record child_plan;
}

static_assert(offsetof(child_plan_record, batch_source) == 0, "plan layout");
static_assert(offsetof(child_plan_record, batch_bytes) == 2, "plan layout");
static_assert(offsetof(child_plan_record, env_source) == 4, "plan layout");
static_assert(offsetof(child_plan_record, env_bytes) == 6, "plan layout");
static_assert(offsetof(child_plan_record, next_line) == 8, "plan layout");
static_assert(offsetof(child_plan_record, key_handle) == 10, "plan layout");
static_assert(offsetof(child_plan_record, path) == 12, "plan layout");
static_assert(offsetof(child_plan_record, lines) == 14, "plan layout");
static_assert(offsetof(child_plan_record, wait_at_end) == 15, "plan layout");
static_assert(offsetof(child_plan_record, byte) == 16, "plan layout");
static_assert(offsetof(child_plan_record, error_text) == 17, "plan layout");
static_assert(offsetof(child_plan_record, params) == 41, "plan layout");
static_assert(sizeof(child_plan_record) == 55, "plan layout");
static_assert(child_stack_bytes == 256, "the stack size below");

// The plan once moved.
#define P "(__resident_end + 256)"

// Moved: the stack is zeroed, the plan, batch and environment moved down
// (each lies above its destination, so forward copies are safe; the plan
// in .bss is read only before the environment copy may overwrite it), the
// PSP pointed at the environment's new paragraph, and the block shrinks
// to end with it. Nothing else of the launcher exists from then on, so
// every way out ends the process: 0 after the last line (and the key
// wait), 1 after a start failed and its message was written. A failed
// shrink is reported like a failed start, by its DOS error code.
//
// In place the same loop runs over the plan in .bss and comes back with
// that status instead; the caller does the key wait.
//
// The key wait is the launcher's: keys waiting are thrown away, the prompt
// goes to standard output, a key ends the wait and the rest is drained.
// When standard input is not the console device, CON is opened and read
// in raw mode. Status 0Bh leaves the carry alone and IOCTL 4406h errors
// leave a small code in AL, so in both AL = FFh alone means a key.
//
// Load-and-execute may destroy every register but CS:IP (DOS 2 loses
// SS:ESP too); ESP and BP are kept in the code, where CS reaches them.
asm(".pushsection .text.child_resident,\"ax\"\n"
    ".code16\n"
    ".globl child_resident, child_resident_here\n"
    "child_resident:\n"
    "    cld\n"
    "    movw $__resident_end, %di\n"
    "    movw $256, %cx\n"
    "    xorw %ax, %ax\n"
    "    rep stosb\n"
    "    movw $child_plan, %si\n"
    "    movb $55, %cl\n"
    "    rep movsb\n"
    "    movw " P "+0, %si\n"
    "    movw " P "+2, %cx\n"
    "    rep movsb\n"
    "    movw $" P ", %sp\n"
    "    movw %sp, %bp\n"
    "    addw $15, %di\n"
    "    andw $-16, %di\n"
    "    movw %di, %ax\n"
    "    shrw $4, %ax\n"
    "    movw %cs, %dx\n"
    "    addw %dx, %ax\n"
    "    movw %ax, 0x2c\n"
    "    movw 4(%bp), %si\n"
    "    movw 6(%bp), %cx\n"
    "    rep movsb\n"
    "    leaw 15(%di), %bx\n"
    "    shrw $4, %bx\n"
    "    movb $0x4a, %ah\n"
    "    int $0x21\n"
    "    jc 5f\n"
    "child_resident_here:\n"
    "1:  movw 8(%bp), %si\n"
    "    subb $1, 14(%bp)\n"
    "    jc 6f\n"
    "    lodsb\n"
    "    testb %al, %al\n"
    "    jz 2f\n"
    "    movw $__bad_character_text, %di\n"
    "    call 20f\n"
    "2:  movw %si, 43(%bp)\n"
    "    lodsb\n"
    "    cbtw\n"      // a tail counts at most 126
    "    addw %ax, %si\n"
    "    incw %si\n"
    "    movw %si, 8(%bp)\n"
    "    movl %esp, %cs:9f\n"
    "    movw %bp, %cs:10f\n"
    "    leaw 41(%bp), %bx\n"
    "    movw 12(%bp), %dx\n"
    "    movw $0x4b00, %ax\n"
    "    int $0x21\n"
    "    movw %cs, %bx\n"
    "    cli\n"
    "    movw %bx, %ss\n"
    "    movl %cs:9f, %esp\n"
    "    sti\n"
    "    movw %bx, %ds\n"
    "    movw %bx, %es\n"
    "    movw %cs:10f, %bp\n"
    "    jnc 1b\n"
    // A start failed: the message for its DOS error code, status 1.
    "5:  decw %ax\n"
    "    cmpw $11, %ax\n"
    "    jb 3f\n"
    "    movw $11, %ax\n"
    "3:  addw %ax, %ax\n"
    "    xchgw %ax, %si\n"
    "    movw 17(%bp,%si), %di\n"
    "    call 20f\n"
    "    movb $1, %al\n"
    "    jmp 8f\n"
    // Every line has run.
    "6:  cmpw $" P ", %bp\n"
    "    jne 12f\n"
    "    cmpb $0, 15(%bp)\n"
    "    je 12f\n"
    "    movw $0x4400, %ax\n"
    "    cwtd\n"      // no device information when the handle is closed
    "    xorw %bx, %bx\n"
    "    int $0x21\n"
    "    andb $0x81, %dl\n"
    "    cmpb $0x81, %dl\n"
    "    je 7f\n"
    "    movw $0x3d00, %ax\n"
    "    movw $11f, %dx\n"
    "    int $0x21\n"
    "    jc 7f\n"
    "    movw %ax, 10(%bp)\n"
    "    xchgw %ax, %bx\n"
    "    movw $0x4400, %ax\n"
    "    int $0x21\n"
    "    movb $0, %dh\n"
    "    orb $0x20, %dl\n"
    "    movw $0x4401, %ax\n"
    "    int $0x21\n"
    "7:  call 30f\n"
    "    movw $__key_prompt_text, %di\n"
    "    movw $1, %bx\n"
    "    call 22f\n"
    "4:  call 31f\n"
    "    jne 4b\n"
    "    call 30f\n"
    "12: movb $0, %al\n"
    "8:  cmpw $" P ", %bp\n"
    "    jne 13f\n"
    "    movb $0x4c, %ah\n"
    "    int $0x21\n"
    "13: ret\n"
    // Writes the text at DI to standard error (20) or to handle BX (22),
    // each LF as CR LF, one byte at a time: the texts are short, and the
    // bytes are those the console streams write.
    "20: movw $2, %bx\n"
    "22: movb (%di), %al\n"
    "    incw %di\n"
    "    testb %al, %al\n"
    "    jz 25f\n"
    "    cmpb $10, %al\n"
    "    jne 23f\n"
    "    movb $13, %al\n"
    "    call 24f\n"
    "    movb $10, %al\n"
    "23: call 24f\n"
    "    jmp 22b\n"
    "24: movb %al, 16(%bp)\n"
    "    movw $1, %cx\n"
    "    leaw 16(%bp), %dx\n"
    "    movb $0x40, %ah\n"
    "    int $0x21\n"
    "25: ret\n"
    // Reads and drops keys while one is waiting.
    "30: call 31f\n"
    "    jne 32f\n"
    "    movw $0x0700, %ax\n"
    "    cmpw $-1, %bx\n"
    "    je 33f\n"
    "    movb $0x3f, %ah\n"
    "    movw $1, %cx\n"
    "    leaw 16(%bp), %dx\n"
    "33: int $0x21\n"
    "    jmp 30b\n"
    // ZF set when a key is waiting; BX the keyboard handle.
    "31: movw 10(%bp), %bx\n"
    "    movw $0x0b00, %ax\n"
    "    cmpw $-1, %bx\n"
    "    je 34f\n"
    "    movw $0x4406, %ax\n"
    "34: int $0x21\n"
    "    cmpb $0xff, %al\n"
    "32: ret\n"
    "9:  .long 0\n"
    "10: .word 0\n"
    "11: .asciz \"CON\"\n"
    ".code16gcc\n"
    ".popsection\n");
