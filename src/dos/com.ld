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
        /* The resident part of child mode and the texts it writes (each
           datum in a section named after it) stay where they are while
           the launcher's other memory goes. */
        __resident_start = .;
        *(.text.child_resident)
        __resident_code_end = .;
        *(.rodata.text_err_noent .rodata.text_err_nomem .rodata.text_err_inval)
        *(.rodata.text_err_2big .rodata.text_err_noexec .rodata.text_err_unknown)
        *(.rodata.text_bad_character .rodata.text_key_prompt)
        . = ALIGN(2);
        __resident_end = .;
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* The rest of the start-up, reached by the jump at 100h, and the code
       that runs once before main: last in the image, where the buffers
       below lie over it once it has run. */
    .start_once : {
        KEEP(*(.startup.rest))
        KEEP(*(.start_once .start_once.*))
    }
    __image_end = .;
    /* Buffers that are always written before they are read, marked
       unzeroed in the code (include/tuning.h), none of them during the
       start-up: they lie over its code, left as it was, and behind what
       child mode's resident part moves behind itself (in the launcher
       its code lies beyond that anyway). */
    .bss_unzeroed ALIGN(MAX(ADDR(.start_once), __resident_end
                            + (DEFINED(__child_moved_max) ? __child_moved_max : 0)), 4) (NOLOAD) : {
        __bss_start = .;
        *(.bss.unzeroed)
    }
    /* The rest is zeroed, and written during the start-up too: beyond its
       code. */
    .bss MAX(., __image_end) (NOLOAD) : {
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
    /* Child mode's resident part and what it moves behind itself at most
       (__child_moved_max, from the code) must end below .bss. The test
       helpers, which never start it, have none of its code. */
    ASSERT(__resident_code_end == __resident_start
           || __resident_end + __child_moved_max <= __bss_start, "resident part too large")
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.group) }
}
