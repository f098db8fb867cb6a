// Starts a program with its handle table all but full: NUL is opened until
// no handle is left, then the first FREE of those are closed again, and
// the program inherits the rest. Ends with the program's exit status.
//
//   HANDLES FREE -- PROGRAM [ARGUMENTS...]

#include "dos.h"
#include "exec_call.h"
#include "platform.h"
#include "program_args.h"
#include "runtime.h"

enum { handles_max = 20 };

static u8 tail[128];

int main(int argc, char **argv)
{
    int split = find_dashes(argc, argv, 1);
    if (split != 2 || split + 1 >= argc) {
        out_text(handle_stderr, "usage: HANDLES FREE -- PROGRAM [ARGUMENTS...]\n");
        return 255;
    }
    u16 free = 0;
    for (const char *p = argv[1]; *p >= '0' && *p <= '9'; ++p)
        free = (u16)(free * 10 + (*p - '0'));
    u16 opened[handles_max];
    u16 n = 0;
    // Mode 0: inherited, so the program finds them open.
    while (n < handles_max) {
        dos_regs4 r = {0x3D00, 0, 0, near_offset("NUL")};
        if (!dos_call(r, in_dx))
            break;
        opened[n++] = r.ax;
    }
    for (u16 i = 0; i < free && i < n; ++i)
        sys_close((i16)opened[i]);
    build_program_tail(tail, argc, argv, split + 2);
    u16 error;
    if (!dos_load_exec(argv[split + 1], tail, &error))
        return 253;
    return dos_child_status() & 0xFF;
}
