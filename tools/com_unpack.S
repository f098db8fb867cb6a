/* Start of a packed .COM: moves the decoder and the packed image above the
   unpacked image's end, unpacks the image to 100h and jumps there, with
   the registers and memory as DOS left them but for AX, BX, CX, DX, SI,
   DI, DF (clear) and the bytes behind the image. It uses no stack.

   The packer defines RAW_SIZE (bytes of the unpacked image), HIGH (where
   the decoder and the data are moved; at least 100h + RAW_SIZE) and
   PACKED (the packed data). The data is groups of one flag byte and eight
   items, lowest bit first: 1, a literal byte; 0, a little-endian word of
   length - 3 (top 3 bits) and distance back (low 13 bits), distance 0
   ending the data. */

    .code16
    .text
    .globl _start
_start:
    movw 0x02, %ax                  /* first segment beyond our memory */
    movw %cs, %bx
    subw %bx, %ax
    cmpw $((HIGH + moved_size + 0x100 + 15) / 16), %ax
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
    movw $no_memory_text, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4c01, %ax
    int $0x21
no_memory_text:
    .ascii "Not enough memory\r\n$"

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
