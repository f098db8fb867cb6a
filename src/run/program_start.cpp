// Finding the program file, building its command tail and starting it.

#include "config.h"
#include "platform.h"
#include "run.h"
#include "scratch.h"
#include "streams.h"

enum { environment_max = 8192 };

static bool has_wildcard(const char *s)
{
    for (; *s != 0; ++s)
        if (*s == '*' || *s == '?')
            return true;
    return false;
}

// The command tail: a blank and the text of each entry from entry 1 on,
// up to the first null or empty entry or the entry that would pass 126
// bytes; then a carriage return. tail holds tail_size bytes.
void build_tail(u8 *tail, const char *const *args)
{
    // Walked by pointer: an index would be widened at every use.
    u8 *out = tail + 1;
    for (const char *const *a = args + 1; *a != 0 && (*a)[0] != 0; ++a) {
        u16 len = str_len(*a);
        if ((u16)(out - tail) + len > tail_text_max)
            break;
        *out++ = ' ';
        for (const char *s = *a; *s != 0; ++s)
            *out++ = (u8)*s;
    }
    tail[0] = (u8)(out - tail - 1);
    *out = '\r';
}

// Appends n bytes of s, as many as fit; the rest sets overflow.
static void add(path_builder &p, const char *s, u16 n)
{
    for (u16 i = 0; i < n; ++i) {
        if (p.len + 1 < path_buffer_size)
            p.text[p.len++] = s[i];
        else
            p.overflow = true;
    }
    p.text[p.len] = 0;
}

// The backslash in front of a further component; a root ("C:\") has it.
// Out of line: inlined at each of its calls it costs the DOS image bytes.
no_inline(add_separator) static void add_separator(path_builder &p)
{
    if (p.len > 3)
        add(p, "\\", 1);
}

static bool is_separator(char c) { return c == '\\' || c == '/'; }

// Appends one directory component, resolving "." and "..". An empty one
// (before a leading, after a final or between doubled separators) adds
// nothing: a backslash for it would double the one the file name gets.
static void add_component(path_builder &p, const char *c, u16 n)
{
    if (n == 0 || (n == 1 && c[0] == '.'))
        return;
    if (n == 2 && c[0] == '.' && c[1] == '.') {
        while (p.len > 3 && p.text[p.len - 1] != '\\')
            --p.len;
        if (p.len > 3)
            --p.len;
        p.text[p.len] = 0;
        return;
    }
    add_separator(p);
    add(p, c, n);
}

// Appends the components of dir (separators '\' and '/'; the second byte
// of a double-byte character is no separator).
static void add_components(path_builder &p, const char *dir, u16 n)
{
    const char *start = dir;
    const char *const end = dir + n;
    for (const char *k = dir;; ++k) {
        if (k != end && is_lead_byte((u8)*k) && k + 1 != end) {
            ++k;
            continue;
        }
        if (k == end || is_separator(*k)) {
            add_component(p, start, (u16)(k - start));
            start = k + 1;
        }
        if (k == end)
            return;
    }
}

// The absolute directory "D:\..." for a drive letter (0 for the current
// drive) and a directory that may be relative to that drive's current one.
// The system's current directory is already absolute and plain.
static bool absolute_dir(path_builder &p, char drive, const char *dir, u16 n)
{
    u8 number = drive == 0 ? 0 : (u8)(upper_ascii((u8)drive) - 'A' + 1);
    p.overflow = false;
    p.len = 0;
    if (!sys_current_dir(number, p.text, sizeof p.text)) {
        p.text[0] = 0;
        return false;
    }
    p.len = (n != 0 && is_separator(dir[0])) ? 3 : str_len(p.text);
    p.text[p.len] = 0;
    add_components(p, dir, n);
    return !p.overflow;
}

static void upper_single_bytes(char *s)
{
    for (; *s != 0; ++s) {
        if (is_lead_byte((u8)*s) && s[1] != 0) {
            ++s;
            continue;
        }
        *s = (char)upper_ascii((u8)*s);
    }
}

// Tries name (and, without an extension, name.COM and name.EXE) in the
// directory that absolute_dir makes of drive and dir, appending to it in
// place; p then holds the first existing file.
static bool try_directory(path_builder &p, char drive, const char *dir, u16 n,
                          const file_name_parts &parts)
{
    static const char *const extensions[3] = {"", ".COM", ".EXE"};
    if (!absolute_dir(p, drive, dir, n))
        return false;
    u16 dir_len = p.len;
    u16 tries = parts.ext[0] == 0 ? 3 : 1;
    for (u16 i = 0; i < tries; ++i) {
        p.len = dir_len;
        p.overflow = false;
        add_separator(p);
        add(p, parts.name, str_len(parts.name));
        const char *ext = i == 0 ? parts.ext : extensions[i];
        add(p, ext, str_len(ext));
        if (p.overflow)
            continue;
        upper_single_bytes(p.text);
        if (sys_file_exists(p.text))
            return true;
    }
    return false;
}

// The directories of PATH in turn; an element without a directory is the
// root of its drive.
static bool search_path(path_builder &p, const file_name_parts &parts)
{
    const char *list = sys_getenv("PATH");
    if (list == 0)
        return false;
    for (;;) {
        const char *end = list;
        while (*end != 0 && *end != ';')
            ++end;
        u16 n = (u16)(end - list);
        char drive = 0;
        const char *dir = list;
        if (n >= 2 && list[1] == ':') {
            drive = list[0];
            dir += 2;
            n = (u16)(n - 2);
        }
        if (try_directory(p, drive, n == 0 ? "\\" : dir, n == 0 ? 1 : n, parts))
            return true;
        if (*end == 0)
            return false;
        list = end + 1;
    }
}

// The program file for name, left in p: its own directory (or the current
// directory of its drive), then PATH for a name without a directory. The
// file-name parts leave the stack with search(), before the start.
static bool find_program(path_builder &p, const char *name)
{
    file_name_parts parts;
    split_file_name(name, &parts);
    if (parts.name[0] == 0 || has_wildcard(parts.name) || has_wildcard(parts.ext))
        return false;
    u16 dir_len = str_len(parts.dir);
    if (try_directory(p, parts.drive[0], parts.dir, dir_len, parts))
        return true;
    return dir_len == 0 && search_path(p, parts);
}

// The tail is built once the program is found. Compiled into its caller,
// whose frame then holds it during the search too: a smaller image for a
// little more stack while the search runs.
static start_result start_with_tail(u8 mode, const char *path,
                                    const char *const *args, u8 *status)
{
    u8 tail[tail_size];
    build_tail(tail, args);
    out_flush();
    return sys_exec(mode, path, tail, status);
}

// The program file in found, and an environment DOS can copy for it;
// start_ok, or the error code.
static start_result search(path_builder &found, const char *program)
{
    if (!find_program(found, program))
        return error_noent;
    if (sys_environment_size() >= environment_max)
        return error_nomem;
    return start_ok;
}

// In static storage: its fields are reached by fixed addresses, and it
// takes no stack while the program runs.
static path_builder &found = scratch.found;

start_result resolve_program(const char *program, char *full)
{
    start_result error = search(found, program);
    if (error == start_ok)
        str_copy_max(full, found.text, path_buffer_size - 1);
    return error;
}

start_result start_program(u8 mode, const char *program, const char *const *args, u8 *status)
{
    if (mode != mode_child && mode != mode_overlay)
        return error_inval;
    start_result error = search(found, program);
    if (error != start_ok)
        return error;
    return start_with_tail(mode, found.text, args, status);
}
