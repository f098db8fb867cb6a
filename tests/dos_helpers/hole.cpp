// Starts a program in a memory hole of a chosen size, with a chosen
// environment, then checks that the chain of memory control blocks is
// still whole, and ends with the program's exit status.
//
//   HOLE PARAGRAPHS [NAME=VALUE...] -- PROGRAM [ARGUMENTS...]
//
// Memory is laid out as [environment room][1 paragraph][hole][the rest],
// every other free block taken, and the room and the hole freed: DOS puts the program's environment in
// the room (the first block that fits) and gives a .COM the largest free
// block, the hole. The environment is the strings given (two zero bytes
// when none), behind which DOS writes the count word and the path.
// Then writes "chain=ok status=N" (or chain=bad) on its own line to
// standard output, behind what the program wrote.

#include "dos.h"
#include "exec_call.h"
#include "memory_plan.h"
#include "platform.h"
#include "program_args.h"
#include "say_number.h"
#include "runtime.h"

enum { env_max = 1024, env_room = env_max / 16 + 16, fragments_max = 32 };

static __attribute__((aligned(16))) char env_block[env_max];
static u8 tail[128];

static u16 allocate(u16 paragraphs)
{
    dos_regs4 r = {0x4800, paragraphs, 0, 0};
    return dos_call(r) ? r.ax : 0;
}

static void release(u16 seg)
{
    dos_regs4 r = {0x4900, 0, 0, 0};
    dos_call_es(r, seg);
}

static bool resize(u16 seg, u16 paragraphs)
{
    dos_regs4 r = {0x4A00, paragraphs, 0, 0};
    return dos_call_es(r, seg);
}

static u16 largest()
{
    dos_regs4 r = {0x4800, 0xFFFF, 0, 0};
    dos_call(r);
    return r.bx;
}

// Every block from the first one DOS knows to the last: 'M' or 'Z'.
static bool chain_whole()
{
    u16 seg = first_mcb_segment();
    for (u16 i = 0; i < 2000; ++i) {
        mcb_fields m = read_mcb(seg);
        if (m.type == 'Z')
            return true;
        if (m.type != 'M')
            return false;
        seg = (u16)(seg + m.size + 1);
    }
    return false;
}

static u16 number(const char *s)
{
    u16 v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        v = (u16)(v * 10 + (*s - '0'));
    return v;
}

int main(int argc, char **argv)
{
    int split = find_dashes(argc, argv, 2);
    if (split + 1 >= argc) {
        out_text(handle_stderr, "usage: HOLE PARAGRAPHS [NAME=VALUE...] -- PROGRAM [ARGUMENTS...]\n");
        return 255;
    }
    u16 used = 0;
    for (int i = 2; i < split; ++i)
        for (const char *p = argv[i];; ++p) {
            if (used + 2 >= env_max)
                return 254;
            env_block[used++] = *p;
            if (*p == 0)
                break;
        }
    env_block[used++] = 0;
    env_block[used] = 0;   // a second zero for an empty block
    build_program_tail(tail, argc, argv, split + 2);
    psp.environment = (u16)(our_segment() + near_offset(env_block) / 16);

    // All free memory taken, the largest block first; that one is cut
    // down to the environment room, and its freed tail holds the wall,
    // the hole and the rest, in that order.
    u16 room = allocate(largest());
    u16 taken[fragments_max];
    u16 fragments = 0;
    while (fragments < fragments_max && largest() != 0)
        taken[fragments++] = allocate(largest());
    if (room == 0 || !resize(room, env_room))
        return 253;
    u16 wall = allocate(1);
    u16 hole = allocate(number(argv[1]));
    u16 rest = largest() != 0 ? allocate(largest()) : 0;
    if (wall == 0 || hole == 0)
        return 253;
    release(room);
    release(hole);
    u16 error;
    i16 started = dos_load_exec(argv[split + 1], tail, &error);
    u16 status = started ? (u16)(dos_child_status() & 0xFF) : 252;
    if (rest != 0)
        release(rest);
    release(wall);
    while (fragments > 0)
        release(taken[--fragments]);
    bool whole = chain_whole();

    out_text(handle_stdout, whole ? "\nchain=ok status=" : "\nchain=bad status=");
    say_number(status);
    out_text(handle_stdout, "\n");
    return status;
}
