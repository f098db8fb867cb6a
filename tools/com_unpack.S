/* Start of a packed .COM: tells a 386 from older processors, checks its
   memory, moves the decoder and the packed image above the unpacked
   image's end, unpacks the image to 100h and jumps there, with the
   registers and memory as DOS left them but for AX, BX, CX, DX, SI, DI,
   DF (clear) and the bytes behind the image. It uses three words of DOS's
   stack, for the processor test.

   The packer defines RAW_SIZE (bytes of the unpacked image), HIGH (where
   the decoder and the data are moved; at least 100h + RAW_SIZE), PACKED
   (the packed data) and CPU_TEXT and NOMEM_TEXT (the refusals, taken from
   the image, where the program's texts live). The data is groups of one
   flag byte and eight items, lowest bit first: 1, a literal byte; 0, a
   little-endian word of length - 3 (top 3 bits) and distance back (low 13
   bits), distance 0 ending the data. */

    .code16
    .text
    .globl _start, cpu_checked, need_paragraphs, refuse, cpu_text
    .set need_paragraphs, (HIGH + moved_size + 0x100 + 15) / 16
_start:
    /* 8086 code up to cpu_checked: FLAGS bits 12-15 always read set on an
       8086/V30/186 and always clear on a 286 in real mode; a 386 keeps
       what is written to bits 12-14. */
    pushf
    pushf
    popw %ax
    andw $0x0fff, %ax               /* try clearing bits 12-15 */
    pushw %ax
    popf
    pushf
    popw %ax
    movw %ax, %cx
    orw $0x7000, %ax                /* try setting bits 12-14 */
    pushw %ax
    popf
    pushf
    popw %bx
    popf                            /* the flags as DOS left them */
    andw $0xf000, %cx
    cmpw $0xf000, %cx               /* set after clearing: 8086/186 */
    je old_cpu
    testw $0x7000, %bx              /* clear after setting: 286 */
    jnz cpu_checked
old_cpu:
    movw $cpu_text, %dx
    movw $(cpu_end - cpu_text), %cx
    jmp refuse
cpu_checked:
    movw 0x02, %ax                  /* first segment beyond our memory */
    movw %cs, %bx
    subw %bx, %ax
    cmpw $need_paragraphs, %ax
    jb no_memory
    std                             /* the move goes up: copy from the end */
    movw $(moved_end - 1), %si
    movw $(HIGH + moved_size - 1), %di
    movw $moved_size, %cx
    rep movsb
    cld
    movw $HIGH, %ax
    jmp *%ax
no_memory:
    movw $nomem_text, %dx
    movw $(nomem_end - nomem_text), %cx
refuse:                             /* the text at DX, CX bytes, on stderr;
                                       8086 code up to cpu_text */
    movw $2, %bx
    movb $0x40, %ah
    int $0x21
    movw $0x4c01, %ax
    int $0x21
cpu_text:
    .incbin CPU_TEXT
cpu_end:
nomem_text:
    .incbin NOMEM_TEXT
nomem_end:

/* Runs at HIGH. */
decoder:
    movw $(HIGH + packed_data - decoder), %si
    movw $0x100, %di
flags:
    lodsb
    movb %al, %dl
    movb $8, %dh
item:
    shrb $1, %dl
    jc literal
    lodsw
    movw %ax, %cx
    andw $0x1fff, %ax
    jz done
    shrw $13, %cx
    addw $3, %cx
    movw %si, %bx
    movw %di, %si
    subw %ax, %si
    rep movsb
    movw %bx, %si
    jmp next
literal:
    movsb
next:
    decb %dh
    jnz item
    jmp flags
done:
    movw $0x100, %ax
    jmp *%ax
packed_data:
    .incbin PACKED
moved_end:
    .set moved_size, moved_end - decoder
