// The resident part of child mode, 16-bit code that runs where it was
// linked: right behind the entry jump, which the linker script puts
// first. Above it lie the texts it writes and its data: the plan, then
// the batch text. Its stack lies in the PSP (zeroed, so that a probe can
// tell how deep it went).

#include "child_resident.h"
#include "dos.h"
#include "platform.h"

extern "C" {
__attribute__((used)) child_plan_record child_plan;
}

// The offsets the code below reads the plan at, each pinned to the
// record's layout; BP holds the plan's address.
#define plan_offset(name, field, offset) asm_offset(child_plan_record, name, field, offset)

plan_offset(plan_batch_source, batch_source, 0);
plan_offset(plan_batch_bytes, batch_bytes, 2);
plan_offset(plan_env_source, env_source, 4);
plan_offset(plan_env_bytes, env_bytes, 6);
plan_offset(plan_next_line, next_line, 8);
plan_offset(plan_key_handle, key_handle, 10);
plan_offset(plan_path, path, 12);
plan_offset(plan_lines, lines, 14);
plan_offset(plan_wait_at_end, wait_at_end, 15);
plan_offset(plan_byte, byte, 16);
plan_offset(plan_error_text, error_text, 17);
plan_offset(plan_bad_character, bad_character, 41);
plan_offset(plan_key_prompt, key_prompt, 43);
plan_offset(plan_params, params, 45);
static_assert(offsetof(exec_params, tail_offset) == 2, "load-and-execute parameters");
asm(".equ params_tail_offset, 2");
static_assert(sizeof(child_plan_record) == 59, "plan layout");
asm(".equ plan_bytes, 59");
static_assert(child_stack == 0x68 && child_stack_bytes == 0x98, "stack place");
asm(".equ resident_stack, 0x68\n"
    ".equ resident_stack_bytes, 0x98");
static_assert(child_error_codes == 12, "error texts");
asm(".equ last_error_index, 11");
// What the part moves behind itself at most, with a paragraph for the
// environment's alignment: the link checks that it ends below .bss
// (src/dos/com.ld).
static_assert(sizeof(child_plan_record) + batch_text_size + 16 == 1099, "moved data");
asm(".globl __child_moved_max\n"
    ".equ __child_moved_max, 1099");
// Where the plan lies once moved: right behind the part's texts.
asm(".equ moved_plan, __resident_end");
asm_offset(psp_record, psp_environment, environment, 0x2c);
// The standard handles, the device information bits of IOCTL 4400h (a
// device, the console's input, raw mode) and key_handle's value for the
// console as standard input.
static_assert(handle_stdout == 1 && handle_stderr == 2, "standard handles");
static_assert((device_info_device | device_info_console_in) == 0x81 && device_info_raw == 0x20,
              "device information");
static_assert(child_console_as_stdin == 0xFFFF, "console as standard input");
asm(".equ stdout_handle, 1\n"
    ".equ stderr_handle, 2\n"
    ".equ device_console_in, 0x81\n"
    ".equ device_raw, 0x20\n"
    ".equ console_as_stdin, -1");

// The stack is zeroed, the plan, batch and environment moved down
// (each lies above its destination, so forward copies are safe; the plan
// in .bss is read only before the environment copy may overwrite it), the
// PSP pointed at the environment's new paragraph, and the block shrinks
// to end with it. Nothing else of the launcher exists from then on, so
// every way out ends the process: 0 after the last line (and the key
// wait), 1 after a start failed and its message was written. A failed
// shrink is reported like a failed start, by its DOS error code.
//
// The key wait is the launcher's: keys waiting are thrown away, the prompt
// goes to standard output, a key ends the wait and the rest is drained.
// When standard input is not the console device, CON is opened and read
// in raw mode. Status 0Bh leaves the carry alone and IOCTL 4406h errors
// leave a small code in AL, so in both AL = FFh alone means a key.
//
// Load-and-execute may destroy every register but CS:IP (DOS 2 loses
// SS:SP too); nothing is on the stack when a line starts, so SP goes back
// to the stack's top, and BP to the plan's place.
asm(".pushsection .text.child_resident,\"ax\"\n"
    ".code16\n"
    ".globl child_resident\n"
    "child_resident:\n"
    "    cld\n"
    // The stack zeroed; the plan, then the batch behind it.
    "    movw $resident_stack, %di\n"
    "    movw $resident_stack_bytes, %cx\n"
    "    xorw %ax, %ax\n"
    "    rep stosb\n"
    "    movw %di, %sp\n"
    "    movw $moved_plan, %di\n"
    "    movw %di, %bp\n"
    "    movw $child_plan, %si\n"
    "    movb $plan_bytes, %cl\n"
    "    rep movsb\n"
    "    movw moved_plan + plan_batch_source, %si\n"
    "    movw moved_plan + plan_batch_bytes, %cx\n"
    "    rep movsb\n"
    // The environment on the next paragraph, the PSP pointed at it.
    "    addw $15, %di\n"
    "    andw $-16, %di\n"
    "    movw %di, %ax\n"
    "    shrw $4, %ax\n"
    "    movw %cs, %dx\n"
    "    addw %dx, %ax\n"
    "    movw %ax, psp_environment\n"
    "    movw plan_env_source(%bp), %si\n"
    "    movw plan_env_bytes(%bp), %cx\n"
    "    rep movsb\n"
    // The block shrunk to end with the environment.
    "    leaw 15(%di), %bx\n"
    "    shrw $4, %bx\n"
    "    movb $0x4a, %ah\n"
    "    int $0x21\n"
    "    jc .Lstart_failed\n"
    // A line: a byte that is not 0 when it held a character the
    // interpreter cannot take, then the command tail (count, text, CR).
    ".Lnext_line:\n"
    "    movw plan_next_line(%bp), %si\n"
    "    subb $1, plan_lines(%bp)\n"
    "    jc .Lall_run\n"
    "    lodsb\n"
    "    testb %al, %al\n"
    "    jz .Lrun_line\n"
    "    movw plan_bad_character(%bp), %di\n"
    "    call .Lwrite_error\n"
    ".Lrun_line:\n"
    "    movw %si, plan_params + params_tail_offset(%bp)\n"
    "    lodsb\n"
    "    cbtw\n"      // a tail counts at most 126
    "    addw %ax, %si\n"
    "    incw %si\n"
    "    movw %si, plan_next_line(%bp)\n"
    "    leaw plan_params(%bp), %bx\n"
    "    movw plan_path(%bp), %dx\n"
    "    movw $0x4b00, %ax\n"
    "    int $0x21\n"
    "    movw %cs, %bx\n"
    "    cli\n"
    "    movw %bx, %ss\n"
    "    movw $resident_stack + resident_stack_bytes, %sp\n"
    "    sti\n"
    "    movw %bx, %ds\n"
    "    movw %bx, %es\n"
    "    movw $moved_plan, %bp\n"
    "    jnc .Lnext_line\n"
    // A start failed: the message for its DOS error code, status 1.
    ".Lstart_failed:\n"
    "    decw %ax\n"
    "    cmpw $last_error_index, %ax\n"
    "    jb .Lerror_index\n"
    "    movw $last_error_index, %ax\n"
    ".Lerror_index:\n"
    "    addw %ax, %ax\n"
    "    xchgw %ax, %si\n"
    "    movw plan_error_text(%bp,%si), %di\n"
    "    call .Lwrite_error\n"
    "    movb $1, %al\n"
    "    jmp .Lfinish\n"
    // Every line has run; the key wait when asked for.
    ".Lall_run:\n"
    "    cmpb $0, plan_wait_at_end(%bp)\n"
    "    je .Lstatus_0\n"
    "    movw $0x4400, %ax\n"
    "    cwtd\n"      // no device information when the handle is closed
    "    xorw %bx, %bx\n"
    "    int $0x21\n"
    "    andb $device_console_in, %dl\n"
    "    cmpb $device_console_in, %dl\n"
    "    je .Lprompt\n"
    // Standard input is not the console: CON opened, in raw mode.
    "    movw $0x3d00, %ax\n"
    "    movw $.Lcon_name, %dx\n"
    "    int $0x21\n"
    "    jc .Lprompt\n"
    "    movw %ax, plan_key_handle(%bp)\n"
    "    xchgw %ax, %bx\n"
    "    movw $0x4400, %ax\n"
    "    int $0x21\n"
    "    movb $0, %dh\n"
    "    orb $device_raw, %dl\n"
    "    movw $0x4401, %ax\n"
    "    int $0x21\n"
    ".Lprompt:\n"
    "    call .Ldrain_keys\n"
    "    movw plan_key_prompt(%bp), %di\n"
    "    movw $stdout_handle, %bx\n"
    "    call .Lwrite_text\n"
    ".Lwait_key:\n"
    "    call .Lkey_waiting\n"
    "    jne .Lwait_key\n"
    "    call .Ldrain_keys\n"
    ".Lstatus_0:\n"
    "    movb $0, %al\n"
    // The process ends with the status in AL.
    ".Lfinish:\n"
    "    movb $0x4c, %ah\n"
    "    int $0x21\n"
    // write_error: writes the text at DI (ASCIZ) to standard error;
    // write_text: to handle BX. Each LF goes out as CR LF, one byte at a
    // time: the texts are short, and the bytes are those the console
    // streams write. Changes AX, BX, CX, DX, DI and plan_byte.
    ".Lwrite_error:\n"
    "    movw $stderr_handle, %bx\n"
    ".Lwrite_text:\n"
    "    movb (%di), %al\n"
    "    incw %di\n"
    "    testb %al, %al\n"
    "    jz .Lwritten\n"
    "    cmpb $10, %al\n"
    "    jne .Lwrite_this\n"
    "    movb $13, %al\n"
    "    call .Lwrite_byte\n"
    "    movb $10, %al\n"
    ".Lwrite_this:\n"
    "    call .Lwrite_byte\n"
    "    jmp .Lwrite_text\n"
    // write_byte: writes AL to handle BX through plan_byte; changes AX,
    // CX, DX.
    ".Lwrite_byte:\n"
    "    movb %al, plan_byte(%bp)\n"
    "    movw $1, %cx\n"
    "    leaw plan_byte(%bp), %dx\n"
    "    movb $0x40, %ah\n"
    "    int $0x21\n"
    ".Lwritten:\n"
    "    ret\n"
    // drain_keys: reads and drops keys while one is waiting (CON's into
    // plan_byte). Leaves BX the keyboard handle; changes AX, CX, DX.
    ".Ldrain_keys:\n"
    "    call .Lkey_waiting\n"
    "    jne .Ldrained\n"
    "    movw $0x0700, %ax\n"
    "    cmpw $console_as_stdin, %bx\n"
    "    je .Lread_key\n"
    "    movb $0x3f, %ah\n"
    "    movw $1, %cx\n"
    "    leaw plan_byte(%bp), %dx\n"
    ".Lread_key:\n"
    "    int $0x21\n"
    "    jmp .Ldrain_keys\n"
    // key_waiting: ZF set when a key is waiting. Leaves BX the keyboard
    // handle (plan_key_handle); changes AX.
    ".Lkey_waiting:\n"
    "    movw plan_key_handle(%bp), %bx\n"
    "    movw $0x0b00, %ax\n"
    "    cmpw $console_as_stdin, %bx\n"
    "    je .Lask_dos\n"
    "    movw $0x4406, %ax\n"
    ".Lask_dos:\n"
    "    int $0x21\n"
    "    cmpb $0xff, %al\n"
    ".Ldrained:\n"
    "    ret\n"
    ".Lcon_name: .asciz \"CON\"\n"
    ".code16gcc\n"
    ".popsection\n");
