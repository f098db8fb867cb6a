/* Start of a packed .COM: tells a 386 from older processors, checks its
   memory, moves the decoder and the packed image above the unpacked
   image's end, unpacks the image to 100h and jumps there, with the
   registers and memory as DOS left them but for AX, BX, CX, DX, SI, DI,
   DF (clear) and the bytes behind the image. It uses three words of DOS's
   stack for the processor test.

   The packer defines RAW_SIZE (bytes of the unpacked image), HIGH (where
   the decoder and the data are moved; at least 100h + RAW_SIZE), PACKED
   (the packed data) and CPU_TEXT and NOMEM_TEXT (the refusals, taken from
   the image, where the program's texts live). The data's coding is
   described in pack_com.py: gamma-coded numbers in a stream of 16-bit words
   of bits (BX, its lowest set bit marking where the bits taken end),
   literal runs and matches each copied by one rep movsb, the last offset
   kept negated in DX. */

    .code16
    .text
    .globl _start, cpu_checked, need_paragraphs, refuse, cpu_text
    .set need_paragraphs, (HIGH + moved_dwords * 4 + 0x100 + 15) / 16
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
    std                             /* the move goes up: copy from the end, */
    movw $(decoder + moved_dwords * 4 - 4), %si /* by dwords (the few */
    movw $(HIGH + moved_dwords * 4 - 4), %di    /* bytes beyond are */
    movw $moved_dwords, %cx                     /* harmless) */
    rep movsl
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

/* Runs at HIGH. The next bit of the stream into CF; the bits come in
   words, BX holding what is left of one. */
.macro next_bit
    addw %bx, %bx
    jnz 1f
    lodsw                           /* CF stays, the end marker */
    xchgw %ax, %bx
    adcw %bx, %bx
1:
.endm

/* A gamma-coded number into CX, which must be 1 before; 1, the
   commonest, in three steps. The rest of a code whose first bit was 0: a
   bit of the number, then 0 for another or 1 for the end. */
.macro gamma
    next_bit
    jc 2f
3:
    next_bit
    adcw %cx, %cx
    next_bit
    jnc 3b
2:
.endm

decoder:
    movw $(HIGH + packed_data - decoder), %si
    movw $0x100, %di
    movw $-1, %dx                   /* the last offset, negated */
    xorw %cx, %cx
    movw $0x8000, %bx               /* no bits left */
after_match:
    incw %cx                        /* CX is 0 after each rep movsb */
    next_bit
    jc new_match
    gamma
    rep movsb                       /* literal run */
    incw %cx
    next_bit
    jc new_match
    gamma                           /* repeat match */
    movw %si, %ax
    leaw (%edi,%edx), %si
    rep movsb
    movw %ax, %si
    jmp after_match
new_match:
    gamma
    negb %cl                        /* 255 - high; high 255 ends the data */
    jz done
    movb %cl, %ah
    lodsb                           /* the low byte, stored complemented */
    xchgw %ax, %dx                  /* -(high * 256 + low + 1) */
    movw $1, %cx
    gamma
    incw %cx
copy:
    movw %si, %ax
    leaw (%edi,%edx), %si           /* the sum's low 16 bits: DI - offset */
    rep movsb
    movw %ax, %si
    jmp after_match
done:
    movw $0x100, %ax
    jmp *%ax
packed_data:
    .incbin PACKED
moved_end:
    .set moved_size, moved_end - decoder
    .set moved_dwords, (moved_size + 3) / 4
