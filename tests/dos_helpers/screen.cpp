// Runs a command line as a user types it at the prompt: through the
// interpreter that COMSPEC names, with standard error sent where standard
// output goes, so that a file receives both in the order a screen shows
// them. Ends with the interpreter's exit status.
//
//   SCREEN command line...
//
// The interpreter gets "/C" and this program's command tail as it came.

#include "dos.h"
#include "exec_call.h"
#include "platform.h"

static u8 tail[128];

// The value of COMSPEC, or 0.
static const char *comspec()
{
    static const char name[] = "COMSPEC=";
    for (const char *e = dos_environment; *e != 0; e += str_len(e) + 1) {
        u16 i = 0;
        while (name[i] != 0 && e[i] == name[i])
            ++i;
        if (name[i] == 0)
            return e + i;
    }
    return 0;
}

int main(int, char **)
{
    const char *shell = comspec();
    if (shell == 0 || *shell == 0)
        return 255;
    // "/C" and our tail, cut to the 126 bytes a tail holds.
    u16 len = 0;
    tail[1 + len++] = ' ';
    tail[1 + len++] = '/';
    tail[1 + len++] = 'C';
    for (u16 i = 0; i < psp.tail_count && len < 126; ++i)
        tail[1 + len++] = psp.tail_text[i];
    tail[0] = (u8)len;
    tail[1 + len] = '\r';
    // Handle 2 becomes a copy of handle 1: one file entry, one position.
    dos_regs r = {0x4600, 1, 2, 0, 0, 0};
    if (!dos_call(r))
        return 254;
    u16 error;
    if (!dos_load_exec(shell, tail, &error))
        return 253;
    return dos_child_status() & 0xFF;
}
