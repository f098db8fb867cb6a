/* A flat .COM: loaded at offset 100h of the PSP's segment, start-up first.
   The stack and the zeroed storage follow the image and are not stored. */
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
        *(.rodata.resident)
        . = ALIGN(2);
        __resident_end = .;
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(16);
        __bss_end = .;
    }
    /* Paragraphs the program needs from its PSP on, before the environment. */
    __program_paragraphs = __bss_end / 16;
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.group) }
}
