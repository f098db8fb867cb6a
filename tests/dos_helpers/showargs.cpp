// Stand-in viewer for the demo: prints its own name and the arguments it
// received, and says whether the file named first exists. Started as
// PICONV it plays a converter and creates the file named second.

#include "config.h"
#include "dos.h"
#include "platform.h"
#include "streams.h"

static void say(const char *text) { out_text(handle_stdout, text); }

int main(int argc, char **argv)
{
    file_name_parts me;
    split_file_name(argv[0], &me);
    say("  [");
    say(me.name);
    say("] received:");
    for (int i = 1; i < argc; ++i) {
        say(" ");
        say(argv[i]);
    }
    say("\n");
    if (argc > 1) {
        i16 h = sys_open_read(argv[1]);
        say("  [");
        say(me.name);
        say(h >= 0 ? "] opened " : "] cannot open ");
        say(argv[1]);
        say("\n");
    }
    if (argc > 2 && str_equal(me.name, "PICONV")) {
        dos_regs r = {0x3C00, 0, 0, near_offset(argv[2]), 0, 0};
        if (dos_call(r)) {
            sys_write((i16)r.ax, "BM", 2);
            dos_regs c = {0x3E00, r.ax, 0, 0, 0, 0};
            dos_call(c);
            say("  [PICONV] wrote ");
            say(argv[2]);
            say("\n");
        }
    }
    return 0;
}
