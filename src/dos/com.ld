/* A flat .COM: loaded at offset 100h of the PSP's segment, its entry (a
   jump to the rest of the start-up) first. The stack and the zeroed
   storage follow the image and are not stored. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

psp = 0;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.startup))
        /* The resident part of child mode and the texts it writes stay
           where they are while the launcher's other memory goes. */
        *(.text.child_resident)
        __bad_character_text = .;
        KEEP(*(.rodata.resident.bad_character))
        __key_prompt_text = .;
        KEEP(*(.rodata.resident.key_prompt))
        *(.rodata.resident .rodata.resident.*)
        . = ALIGN(2);
        __resident_end = .;
        /* The rest of the start-up, reached by the jump at 100h. */
        KEEP(*(.startup.rest))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __image_end = .;
    .bss (NOLOAD) : {
        . = ALIGN(4);
        __bss_start = .;
        /* Buffers that are always written before they are read, marked
           unzeroed in the code (include/tuning.h): start-up leaves them as
           DOS left the memory. */
        *(.bss.unzeroed)
        . = ALIGN(16);
        __zeroed_start = .;
        *(.bss.zz_stack)   /* first: its alignment then costs no padding */
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(16);
        __bss_end = .;
    }
    /* Four-byte steps that zero the rest of .bss at start-up. */
    __bss_dwords = (__bss_end - __zeroed_start) / 4;
    /* Paragraphs the program needs from its PSP on, before the environment. */
    __program_paragraphs = __bss_end / 16;
    /* Child mode's resident part, its 256-byte stack, its 55-byte plan and
       the largest batch (1024 bytes) must end below .bss, with a paragraph
       to spare for the environment's alignment. The test helpers, which
       have none of the launcher's texts, never use the part. */
    ASSERT(__resident_end <= __bad_character_text + 1
           || __resident_end + 256 + 55 + 1024 + 16 <= __bss_start, "resident part too large")
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.group) }
}
