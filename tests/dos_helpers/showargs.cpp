// Stand-in viewer for the demo: prints its own name and the command tail
// it received, and says whether the file named first exists.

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
    return 0;
}
