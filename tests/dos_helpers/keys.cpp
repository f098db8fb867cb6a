// Key injector for the key-wait tests. DOSBox cannot be sent keys from
// outside, so this puts them into the BIOS keyboard buffer (int 16h
// AH=05h; on a PC-98, which has no int 16h, straight into its BIOS buffer
// at 0:0502h) from a small resident hook on int 21h, at a point that shows
// the program is waiting: after a number of keyboard polls in a row that
// found no key. The hook also keeps a log of what the programs did:
//   A  a poll (21h 0Bh, or 4406h) found a key    n  it found none
//   R  a key was read with 21h 07h or 08h        F  a read with 21h 3Fh
//   W  a write to standard output (handle 1)     I  the keys were put in
//   Q  a program ended (21h 4Ch)         X  it was ended with status 255,
//                                           polling on past 30000 polls
//   M  device information set (21h 4401h) with the raw bit (20h), DH 0
//   m  the same without the raw bit      H  with DH not 0, which DOS
//                                           before 6 refuses
// with repeats of one letter kept once.
//
//   KEYS arm POLLS KEY...   stay resident; after POLLS empty polls in a row
//                           put the keys (hex scan/char words: 1C0D Enter)
//   KEYS now KEY...         put the keys into the buffer at once
//   KEYS report FILE        write "log=..." and "left=N" (keys still in the
//                           buffer, which is emptied) to FILE, and remove
//                           the resident copy
//   KEYS 98 ...             the same on a PC-98 (keys as PC-98 key code and
//                           character: 1C0D Enter, 6200 F1)

#include "dos.h"
#include "platform.h"
#include "runtime.h"

enum { log_max = 120, queue_max = 4, find_call = 0xFEDC, found_answer = 0x4B59 };
// The PC-98 BIOS keyboard buffer in segment 0: 16 words, then the head and
// tail pointers and the count byte.
enum { pc98_buffer = 0x502, pc98_buffer_end = 0x522, pc98_head = 0x524, pc98_tail = 0x526,
       pc98_count = 0x528, pc98_keys = 16 };

extern "C" {
extern u8 keys_hook21[];
extern u16 keys_old21[2];
extern u16 keys_trigger, keys_count, keys_log_len, keys_queue_len;
extern u16 keys_queue[queue_max];
extern char keys_log[log_max];
extern u8 keys_pc98;
}

// The hook, with its data in its own code segment.
asm(".pushsection .text.keys_hook,\"ax\"\n"
    ".code16\n"
    ".globl keys_hook21, keys_old21, keys_trigger, keys_count, keys_log_len\n"
    ".globl keys_queue_len, keys_queue, keys_log, keys_pc98\n"
    "keys_hook21:\n"
    "    cmpw $0xfedc, %ax\n"
    "    jne 1f\n"
    "    movw $0x4b59, %ax\n"
    "    pushw %cs\n"
    "    popw %es\n"
    "    iret\n"
    "1:  pushw %dx\n"
    "    cmpw $0x4401, %ax\n"
    "    jne 13f\n"
    "    testb %dh, %dh\n"
    "    jz 14f\n"
    "    movb $0x48, %dl\n"
    "    jmp 3f\n"
    "14: testb $0x20, %dl\n"
    "    movb $0x4d, %dl\n"
    "    jnz 3f\n"
    "    movb $0x6d, %dl\n"
    "    jmp 3f\n"
    "13: cmpb $0x0b, %ah\n"
    "    je 5f\n"
    "    cmpw $0x4406, %ax\n"
    "    je 5f\n"
    "    movb $0x52, %dl\n"
    "    cmpb $0x07, %ah\n"
    "    je 3f\n"
    "    cmpb $0x08, %ah\n"
    "    je 3f\n"
    "    movb $0x46, %dl\n"
    "    cmpb $0x3f, %ah\n"
    "    je 3f\n"
    "    movb $0x51, %dl\n"
    "    cmpb $0x4c, %ah\n"
    "    je 3f\n"
    "    cmpb $0x40, %ah\n"
    "    jne 4f\n"
    "    cmpw $1, %bx\n"
    "    jne 4f\n"
    "    movb $0x57, %dl\n"
    "3:  call keys_note\n"
    "    movw $0, %cs:keys_count\n"
    "4:  popw %dx\n"
    "    ljmp *%cs:keys_old21\n"
    // A poll: let DOS answer, then look at the answer.
    "5:  popw %dx\n"
    "    incw %cs:keys_polls\n"
    "    cmpw $30000, %cs:keys_polls\n"
    "    jb 12f\n"
    // Polled on and on without a key: end the program, status 255.
    "    pushw %dx\n"
    "    movb $0x58, %dl\n"
    "    call keys_note\n"
    "    popw %dx\n"
    "    movw $0x4cff, %ax\n"
    "    ljmp *%cs:keys_old21\n"
    // Into DOS as an int would go, with the caller's flags (0Bh leaves
    // them as they came).
    "12: pushw %bp\n"
    "    movw %sp, %bp\n"
    "    pushw 6(%bp)\n"
    "    movw (%bp), %bp\n"
    "    lcall *%cs:keys_old21\n"
    "    popw %bp\n"
    "    pushf\n"
    "    pushw %dx\n"
    "    movb $0x41, %dl\n"
    "    cmpb $0xff, %al\n"
    "    je 6f\n"
    "    movb $0x6e, %dl\n"
    "    call keys_note\n"
    "    incw %cs:keys_count\n"
    "    cmpw $0, %cs:keys_trigger\n"
    "    je 7f\n"
    "    movw %cs:keys_count, %dx\n"
    "    cmpw %cs:keys_trigger, %dx\n"
    "    jb 7f\n"
    "    call keys_put\n"
    "    movb $0x49, %dl\n"
    "6:  call keys_note\n"
    "    movw $0, %cs:keys_count\n"
    "7:  popw %dx\n"
    "    popf\n"
    "    lret $2\n"
    // Appends the letter in DL to the log unless it repeats the last one.
    "keys_note:\n"
    "    pushw %bx\n"
    "    movw %cs:keys_log_len, %bx\n"
    "    cmpw $120, %bx\n"
    "    jae 8f\n"
    "    testw %bx, %bx\n"
    "    jz 9f\n"
    "    cmpb %cs:keys_log-1(%bx), %dl\n"
    "    je 8f\n"
    "9:  movb %dl, %cs:keys_log(%bx)\n"
    "    incw %cs:keys_log_len\n"
    "8:  popw %bx\n"
    "    ret\n"
    // Puts the queued keys into the BIOS buffer, once.
    "keys_put:\n"
    "    pushw %ax\n"
    "    pushw %bx\n"
    "    pushw %cx\n"
    "    movw $0, %cs:keys_trigger\n"
    "    xorw %bx, %bx\n"
    "10: cmpw %cs:keys_queue_len, %bx\n"
    "    jae 11f\n"
    "    movw %cs:keys_queue(%bx), %cx\n"
    "    cmpb $0, %cs:keys_pc98\n"
    "    jne 13f\n"
    "    movb $0x05, %ah\n"
    "    int $0x16\n"
    "14: addw $2, %bx\n"
    "    jmp 10b\n"
    // A PC-98: the word goes in at the buffer's tail, as its keyboard
    // interrupt would put it, unless the buffer is full.
    "13: pushw %ds\n"
    "    pushw %si\n"
    "    xorw %si, %si\n"
    "    movw %si, %ds\n"
    "    pushf\n"
    "    cli\n"
    "    cmpb $16, 0x528\n"
    "    jae 15f\n"
    "    movw 0x526, %si\n"
    "    movw %cx, (%si)\n"
    "    addw $2, %si\n"
    "    cmpw $0x522, %si\n"
    "    jb 16f\n"
    "    movw $0x502, %si\n"
    "16: movw %si, 0x526\n"
    "    incb 0x528\n"
    "15: popf\n"
    "    popw %si\n"
    "    popw %ds\n"
    "    jmp 14b\n"
    "11: popw %cx\n"
    "    popw %bx\n"
    "    popw %ax\n"
    "    ret\n"
    "    .balign 2\n"
    "keys_old21: .word 0, 0\n"
    "keys_trigger: .word 0\n"
    "keys_count: .word 0\n"
    "keys_polls: .word 0\n"
    "keys_log_len: .word 0\n"
    "keys_queue_len: .word 0\n"
    "keys_queue: .fill 4, 2, 0\n"
    "keys_log: .fill 120, 1, 0\n"
    "keys_pc98: .byte 0\n"
    ".code16gcc\n"
    ".popsection\n");

static_assert(log_max == 120 && queue_max == 4, "the sizes the hook is assembled with");
static_assert(pc98_buffer == 0x502 && pc98_buffer_end == pc98_buffer + 2 * pc98_keys &&
                  pc98_tail == 0x526 && pc98_count == 0x528,
              "the PC-98 buffer the hook is assembled with");

static u16 parse_hex(const char *s)
{
    u16 v = 0;
    for (; *s != 0; ++s) {
        u8 c = upper_ascii((u8)*s);
        u16 d = c >= 'A' ? (u16)(c - 'A' + 10) : (u16)(c - '0');
        if (d > 15)
            break;
        v = (u16)(v * 16 + d);
    }
    return v;
}

static u16 parse_decimal(const char *s)
{
    u16 v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        v = (u16)(v * 10 + (*s - '0'));
    return v;
}

static bool same(const char *a, const char *b)
{
    for (; *a != 0 && upper_ascii((u8)*a) == upper_ascii((u8)*b); ++a, ++b) {
    }
    return *a == 0 && *b == 0;
}

// Segment 0 is written only here, for the PC-98 buffer.
static void put_far_byte(u16 seg, u16 offset, u8 v)
{
    asm volatile("pushw %%ds\n\t"
                 "movw %0, %%ds\n\t"
                 "movb %2, (%1)\n\t"
                 "popw %%ds"
                 :
                 : "r"(seg), "b"(offset), "q"(v)
                 : "memory");
}

static void put_far_word(u16 seg, u16 offset, u16 v)
{
    put_far_byte(seg, offset, (u8)v);
    put_far_byte(seg, (u16)(offset + 1), (u8)(v >> 8));
}

static void put_key(u16 key)
{
    if (keys_pc98 == 0) {
        asm volatile("int $0x16" : : "a"((u16)0x0500), "c"(key) : "memory", "cc");
        return;
    }
    asm volatile("cli" ::: "memory");
    if (far_byte(0, pc98_count) < pc98_keys) {
        u16 tail = far_word(0, pc98_tail);
        put_far_word(0, tail, key);
        tail = (u16)(tail + 2);
        put_far_word(0, pc98_tail, tail >= pc98_buffer_end ? (u16)pc98_buffer : tail);
        put_far_byte(0, pc98_count, (u8)(far_byte(0, pc98_count) + 1));
    }
    asm volatile("sti" ::: "memory");
}

// The segment of the resident copy, or 0.
static u16 resident_segment()
{
    u16 ax = find_call, seg = 0;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %1\n\t"
                 "popw %%es"
                 : "+a"(ax), "=r"(seg)
                 :
                 : "memory", "cc");
    return ax == found_answer ? seg : 0;
}

static void set_vector21(u16 seg, u16 offset)
{
    u16 ax = 0x2521;
    asm volatile("pushw %%ds\n\t"
                 "movw %1, %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 : "+a"(ax), "+r"(seg), "+d"(offset)
                 :
                 : "memory", "cc");
}

static int arm(int argc, char **argv)
{
    if (resident_segment() != 0 || argc < 4)
        return 1;
    keys_trigger = parse_decimal(argv[2]);
    for (int i = 3; i < argc && keys_queue_len < 2 * queue_max; ++i, keys_queue_len += 2)
        keys_queue[keys_queue_len / 2] = parse_hex(argv[i]);
    u16 old_seg, old_off;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %0\n\t"
                 "popw %%es"
                 : "=r"(old_seg), "=b"(old_off)
                 : "a"((u16)0x3521)
                 : "memory", "cc");
    keys_old21[0] = old_off;
    keys_old21[1] = old_seg;
    set_vector21(our_segment(), near_offset(keys_hook21));
    // Keep the program and its storage; the environment copy behind it
    // goes.
    psp.environment = 0;
    dos_regs r = {0x3100, 0, 0, (u16)((near_offset(__bss_end) + 15) / 16), 0, 0};
    dos_call(r);
    return 1;
}

static u16 take_buffered_keys()
{
    if (keys_pc98 != 0) {
        asm volatile("cli" ::: "memory");
        u16 n = far_byte(0, pc98_count);
        put_far_word(0, pc98_head, far_word(0, pc98_tail));
        put_far_byte(0, pc98_count, 0);
        asm volatile("sti" ::: "memory");
        return n;
    }
    u16 n = 0;
    for (;;) {
        bool empty;
        asm volatile("int $0x16" : "=@ccz"(empty) : "a"((u16)0x0100) : "memory");
        if (empty || n == 100)
            return n;
        asm volatile("int $0x16" : : "a"((u16)0x0000) : "memory", "cc");
        ++n;
    }
}

static int report(const char *path)
{
    static char text[log_max + 32];
    u16 n = 0;
    const char *head = "log=";
    while (*head != 0)
        text[n++] = *head++;
    u16 seg = resident_segment();
    if (seg != 0) {
        u16 len = far_word(seg, near_offset(&keys_log_len));
        for (u16 i = 0; i < len && i < log_max; ++i)
            text[n++] = (char)far_byte(seg, near_offset(keys_log + i));
        set_vector21(far_word(seg, near_offset(&keys_old21[1])),
                     far_word(seg, near_offset(&keys_old21[0])));
        dos_regs4 free = {0x4900, 0, 0, 0};
        dos_call_es(free, seg);
    } else {
        text[n++] = '-';
    }
    u16 left = take_buffered_keys();
    text[n++] = '\r';
    text[n++] = '\n';
    text[n++] = 'l';
    text[n++] = 'e';
    text[n++] = 'f';
    text[n++] = 't';
    text[n++] = '=';
    text[n++] = (char)('0' + (left > 9 ? 9 : left));
    text[n++] = '\r';
    text[n++] = '\n';
    dos_regs c = {0x3C00, 0, 0, near_offset(path), 0, 0};
    if (!dos_call(c))
        return 1;
    sys_write((i16)c.ax, text, n);
    dos_regs close = {0x3E00, c.ax, 0, 0, 0, 0};
    dos_call(close);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 2 && same(argv[1], "98")) {
        keys_pc98 = 1;
        --argc;
        ++argv;
    }
    if (argc >= 2 && same(argv[1], "arm"))
        return arm(argc, argv);
    if (argc >= 3 && same(argv[1], "now")) {
        for (int i = 2; i < argc; ++i)
            put_key(parse_hex(argv[i]));
        return 0;
    }
    if (argc >= 3 && same(argv[1], "report"))
        return report(argv[2]);
    out_text(handle_stderr, "usage: KEYS [98] arm POLLS KEY... | now KEY... | report FILE\n");
    return 255;
}
