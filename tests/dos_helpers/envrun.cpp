// Runs a program with a changed environment, which DOSBox's shell cannot
// make (its SET removes a variable given an empty value), and ends with
// the program's exit status.
//
//   ENVRUN [NAME=VALUE | -NAME]... -- PROGRAM [ARGUMENTS...]
//
// NAME=VALUE sets a variable, also to the empty value; -NAME removes it.
// The program gets the arguments, each behind one blank, as its tail.

#include "dos.h"
#include "exec_call.h"
#include "platform.h"
#include "program_args.h"
#include "runtime.h"

enum { env_max = 4096 };

static __attribute__((aligned(16))) char env_block[env_max];
static u8 tail[128];

// Length of the name in a "NAME=..." string or in a change.
static u16 name_length(const char *s)
{
    u16 n = 0;
    while (s[n] != 0 && s[n] != '=')
        ++n;
    return n;
}

static bool same_name(const char *a, const char *b, u16 n)
{
    for (u16 i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return b[n] == '=' || b[n] == 0;
}

static u16 used;

static bool append(const char *s)
{
    u16 n = str_len(s);
    if (used + n + 2 > env_max)
        return false;
    for (u16 i = 0; i <= n; ++i)
        env_block[used++] = s[i];
    return true;
}

// Our strings with the changes applied, then the set ones not yet there.
static bool build_environment(char **changes, int count)
{
    for (const char *e = dos_environment; *e != 0; e += str_len(e) + 1) {
        u16 n = name_length(e);
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            const char *c = changes[i][0] == '-' ? changes[i] + 1 : changes[i];
            if (name_length(c) == n && same_name(c, e, n))
                changed = true;
        }
        if (!changed && !append(e))
            return false;
    }
    for (int i = 0; i < count; ++i)
        if (changes[i][0] != '-' && changes[i][name_length(changes[i])] == '=' && !append(changes[i]))
            return false;
    env_block[used++] = 0;
    return true;
}

int main(int argc, char **argv)
{
    int split = find_dashes(argc, argv, 1);
    if (split + 1 >= argc) {
        out_text(handle_stderr, "usage: ENVRUN [NAME=VALUE | -NAME]... -- PROGRAM [ARGUMENTS...]\n");
        return 255;
    }
    if (!build_environment(argv + 1, split - 1))
        return 254;
    build_program_tail(tail, argc, argv, split + 2);
    // Load-and-execute copies the block that PSP:2Ch names.
    psp.environment = (u16)(our_segment() + near_offset(env_block) / 16);
    u16 error;
    if (!dos_load_exec(argv[split + 1], tail, &error))
        return 253;
    return dos_child_status() & 0xFF;
}
