// The resident part of child mode, 16-bit code that runs where it was
// linked: right behind the start-up code, which the linker script puts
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
static_assert(offsetof(child_plan_record, env_dest) == 6, "plan layout");
static_assert(offsetof(child_plan_record, env_bytes) == 8, "plan layout");
static_assert(offsetof(child_plan_record, keep_paragraphs) == 10, "plan layout");
static_assert(offsetof(child_plan_record, next_line) == 12, "plan layout");
static_assert(offsetof(child_plan_record, key_handle) == 14, "plan layout");
static_assert(offsetof(child_plan_record, saved_sp) == 16, "plan layout");
static_assert(offsetof(child_plan_record, bad_character_text) == 18, "plan layout");
static_assert(offsetof(child_plan_record, key_prompt_text) == 20, "plan layout");
static_assert(offsetof(child_plan_record, lines) == 22, "plan layout");
static_assert(offsetof(child_plan_record, wait_at_end) == 23, "plan layout");
static_assert(offsetof(child_plan_record, byte) == 24, "plan layout");
static_assert(offsetof(child_plan_record, error_text) == 25, "plan layout");
static_assert(offsetof(child_plan_record, params) == 49, "plan layout");
static_assert(sizeof(child_plan_record) == 63, "plan layout");
static_assert(child_stack_bytes == 256, "the stack size below");

// The plan once moved, and the path behind it.
#define P "(__resident_end + 256)"
#define PATH "(__resident_end + 256 + 63)"

// The stack is zeroed, the plan, batch and environment moved down (each
// lies above its destination, so forward copies are safe; the plan in
// .bss is read only before the environment copy may overwrite it), and
// the block shrinks. Nothing else of the launcher exists from then on, so
// every way out ends the process: 0 after the last line (and the key
// wait), 1 after a start failed and its message was written. A failed
// shrink is reported like a failed start, by its DOS error code.
//
// The key wait is the launcher's: keys waiting are thrown away, the prompt
// goes to standard output, a key ends the wait and the rest is drained.
// When standard input is not the console device, CON is opened and read
// in raw mode.
// Status 0Bh leaves the carry alone and IOCTL 4406h errors leave a small
// code in AL, so in both AL = FFh alone means a key.
asm(".pushsection .text.child_resident,\"ax\"\n"
    ".code16\n"
    ".globl child_resident\n"
    "child_resident:\n"
    "    cld\n"
    "    movw $__resident_end, %di\n"
    "    movw $256, %cx\n"
    "    xorw %ax, %ax\n"
    "    rep stosb\n"
    "    movw $child_plan, %si\n"
    "    movb $63, %cl\n"
    "    rep movsb\n"
    "    movw " P "+0, %si\n"
    "    movw " P "+2, %cx\n"
    "    rep movsb\n"
    "    movw $" P ", %sp\n"
    "    movw " P "+4, %si\n"
    "    movw " P "+6, %di\n"
    "    movw " P "+8, %cx\n"
    "    rep movsb\n"
    "    movw " P "+10, %bx\n"
    "    movb $0x4a, %ah\n"
    "    int $0x21\n"
    "    jc 5f\n"
    "1:  movw " P "+12, %si\n"
    "    subb $1, " P "+22\n"
    "    jc 6f\n"
    "    lodsb\n"
    "    testb %al, %al\n"
    "    jz 2f\n"
    "    movw " P "+18, %di\n"
    "    call 20f\n"
    "2:  movw %si, " P "+49+2\n"
    "    lodsb\n"
    "    cbtw\n"      // a tail counts at most 126
    "    addw %ax, %si\n"
    "    incw %si\n"
    "    movw %si, " P "+12\n"
    // DOS 2 loses SS:SP in load-and-execute; CS still reaches them.
    "    movw %sp, %cs:" P "+16\n"
    "    movw $" P "+49, %bx\n"
    "    movw $" PATH ", %dx\n"
    "    movw $0x4b00, %ax\n"
    "    int $0x21\n"
    "    movw %cs, %bx\n"
    "    cli\n"
    "    movw %bx, %ss\n"
    "    movw %cs:" P "+16, %sp\n"
    "    sti\n"
    "    movw %bx, %ds\n"
    "    movw %bx, %es\n"
    "    jnc 1b\n"
    // A start failed: the message for its DOS error code, status 1.
    "5:  decw %ax\n"
    "    cmpw $11, %ax\n"
    "    jb 3f\n"
    "    movw $11, %ax\n"
    "3:  addw %ax, %ax\n"
    "    xchgw %ax, %bx\n"
    "    movw " P "+25(%bx), %di\n"
    "    call 20f\n"
    "    movw $0x4c01, %ax\n"
    "    int $0x21\n"
    // Every line has run.
    "6:  cmpb $0, " P "+23\n"
    "    je 8f\n"
    "    movw $0x4400, %ax\n"
    "    xorw %bx, %bx\n"
    "    int $0x21\n"
    "    andb $0x81, %dl\n"
    "    cmpb $0x81, %dl\n"
    "    je 7f\n"
    "    movw $0x3d00, %ax\n"
    "    movw $9f, %dx\n"
    "    int $0x21\n"
    "    jc 7f\n"
    "    movw %ax, " P "+14\n"
    "    xchgw %ax, %bx\n"
    "    movw $0x4400, %ax\n"
    "    int $0x21\n"
    "    movb $0, %dh\n"
    "    orb $0x20, %dl\n"
    "    movw $0x4401, %ax\n"
    "    int $0x21\n"
    "7:  call 30f\n"
    "    movw " P "+20, %di\n"
    "    call 21f\n"
    "4:  call 31f\n"
    "    jne 4b\n"
    "    call 30f\n"
    "8:  movw $0x4c00, %ax\n"
    "    int $0x21\n"
    // Writes the text at DI to standard error (20) or output (21), each LF
    // as CR LF, one byte at a time: the texts are short, and the bytes
    // are those the console streams write.
    "20: movw $2, %bx\n"
    "    jmp 22f\n"
    "21: movw $1, %bx\n"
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
    "24: movb %al, " P "+24\n"
    "    movw $1, %cx\n"
    "    movw $" P "+24, %dx\n"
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
    "    movw $" P "+24, %dx\n"
    "33: int $0x21\n"
    "    jmp 30b\n"
    // ZF set when a key is waiting; BX the keyboard handle.
    "31: movw " P "+14, %bx\n"
    "    movw $0x0b00, %ax\n"
    "    cmpw $-1, %bx\n"
    "    je 34f\n"
    "    movw $0x4406, %ax\n"
    "34: int $0x21\n"
    "    cmpb $0xff, %al\n"
    "32: ret\n"
    "9:  .asciz \"CON\"\n"
    ".code16gcc\n"
    ".popsection\n");
