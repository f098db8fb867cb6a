# RUN86.COM: the processor tests' runner, in 8086 code alone so that it runs
# where the launcher refuses to. It writes what the processor does into
# C:\CPU.TXT, then starts C:\VXM.COM with an empty tail, its standard
# output and error sent to C:\OUT.TXT and C:\ERR.TXT, and writes the exit
# status DOS reports (int 21h 4Dh) into C:\ST.TXT.
#
# CPU.TXT holds four hexadecimal words: FLAGS read back after writing 0202h,
# after writing 7202h (bits 12-14 set), the value PUSH SP stores less SP
# before it, and 1 shifted left by CL=32. An 8086 gives F202 F202 FFFE 0000,
# an 80186 F202 F202 FFFE 0001, a 286 0202 0202 0000 0001, a 386 or later
# 0202 7202 0000 0001.

    .code16
    .arch i8086
    .text
    .globl start
start:
    movw $stack_top, %sp
    # Keep only this program's memory, for the one it starts.
    movw $stack_top + 15, %bx
    movb $4, %cl
    shrw %cl, %bx
    movb $0x4a, %ah
    int $0x21

    movw $cpu_text, %di
    pushf
    movw $0x0202, %ax
    call flags_after
    movw $0x7202, %ax
    call flags_after
    popf
    movw %sp, %bx
    push %sp
    popw %ax
    subw %bx, %ax
    call put_hex
    movw $1, %ax
    movb $32, %cl
    shlw %cl, %ax
    call put_hex
    movw $cpu_name, %dx
    movw $cpu_text, %si
    movw $cpu_text_end - cpu_text, %cx
    call write_file

    # Standard output and error into the files, the old handles kept.
    movw $out_name, %dx
    movw $1, %bx
    call redirect
    movw %ax, saved_out
    movw $err_name, %dx
    movw $2, %bx
    call redirect
    movw %ax, saved_err

    movw %cs, %ax
    movw %ax, block_tail_seg
    movw %ax, block_fcb1_seg
    movw %ax, block_fcb2_seg
    movw %ss, saved_ss
    movw %sp, saved_sp
    movw $program, %dx
    movw $block, %bx
    movw $0x4b00, %ax
    int $0x21
    # DOS 2 left only CS as it was.
    cli
    movw %cs:saved_ss, %ss
    movw %cs:saved_sp, %sp
    sti
    pushw %cs
    popw %ds
    pushw %cs
    popw %es
    movw $0xffff, %bx
    jc 1f
    movb $0x4d, %ah
    int $0x21
    movw %ax, %bx
1:  pushw %bx

    movw saved_out, %bx
    movw $1, %cx
    call restore
    movw saved_err, %bx
    movw $2, %cx
    call restore

    popw %ax
    movw $st_text, %di
    call put_hex
    movw $st_name, %dx
    movw $st_text, %si
    movw $st_text_end - st_text, %cx
    call write_file
    movw $0x4c00, %ax
    int $0x21

# FLAGS read back after writing AX into them, as hex at DI.
flags_after:
    pushw %ax
    popf
    pushf
    popw %ax
    jmp put_hex

# AX as four hexadecimal digits and a blank at DI.
put_hex:
    movw $4, %dx
1:  movb $4, %cl
    rolw %cl, %ax
    movb %al, %bl
    andb $0x0f, %bl
    addb $'0', %bl
    cmpb $'9', %bl
    jbe 2f
    addb $'A' - '9' - 1, %bl
2:  movb %bl, (%di)
    incw %di
    decw %dx
    jnz 1b
    movb $' ', (%di)
    incw %di
    ret

# Creates the file named at DX and writes CX bytes from SI into it.
write_file:
    pushw %cx
    movb $0x3c, %ah
    xorw %cx, %cx
    int $0x21
    popw %cx
    jc 1f
    movw %ax, %bx
    movw %si, %dx
    movb $0x40, %ah
    int $0x21
    movb $0x3e, %ah
    int $0x21
1:  ret

# Handle BX goes to the file created as DX; returns a copy of the old one.
redirect:
    pushw %bx
    movb $0x45, %ah
    int $0x21
    movw %ax, %si
    movb $0x3c, %ah
    xorw %cx, %cx
    int $0x21
    popw %cx
    movw %ax, %bx
    movb $0x46, %ah
    int $0x21
    movb $0x3e, %ah
    int $0x21
    movw %si, %ax
    ret

# Handle CX is the copy BX again, which is closed.
restore:
    movb $0x46, %ah
    int $0x21
    movb $0x3e, %ah
    int $0x21
    ret

program:    .asciz "C:\\VXM.COM"
cpu_name:   .asciz "C:\\CPU.TXT"
out_name:   .asciz "C:\\OUT.TXT"
err_name:   .asciz "C:\\ERR.TXT"
st_name:    .asciz "C:\\ST.TXT"
tail:       .byte 0, 0x0d
    .balign 2
block:      .word 0
            .word tail
block_tail_seg: .word 0
            .word 0x5c
block_fcb1_seg: .word 0
            .word 0x6c
block_fcb2_seg: .word 0
saved_out:  .word 0
saved_err:  .word 0
saved_ss:   .word 0
saved_sp:   .word 0
cpu_text:   .fill 20, 1, ' '
            .byte 0x0d, 0x0a
cpu_text_end:
st_text:    .fill 5, 1, ' '
            .byte 0x0d, 0x0a
st_text_end:
    .balign 16
            .fill 256, 1, 0
stack_top:
