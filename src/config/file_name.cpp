// Drive, directory, name and extension of DOS path names in Shift-JIS.

#include "config.h"

enum { split_text_max = 80, drive_max = 2, dir_max = 65, name_max = 8, ext_max = 4 };

static void take(char *field, const char *from, u16 count, u16 max)
{
    if (count > max)
        count = max;
    for (u16 i = 0; i < count; ++i)
        field[i] = from[i];
    field[count] = 0;
}

// Is byte k of t the second byte of a pair? Pairs are found by reading t
// from its first byte.
static bool follows_lead(const char *t, u16 k)
{
    bool opened = false;
    for (u16 i = 0; i < k; ++i)
        opened = !opened && is_lead_byte((u8)t[i]);
    return opened;
}

static bool ends_dot_component(const char *t, i16 k)
{
    i16 before = (i16)(k - 1);
    if (before >= 0 && t[before] == '.')
        --before;
    if (before < 0)
        return true;
    char c = t[before];
    // A 0x5C that is a pair's second byte ends no component: '表.' is a
    // name with the extension '.'.
    return c == '/' || (c == '\\' && !follows_lead(t, (u16)before)) || (c == ':' && before == 1);
}

void split_file_name(const char *path, file_name_parts *parts)
{
    parts->drive[0] = parts->dir[0] = parts->name[0] = parts->ext[0] = 0;
    while (*path == ' ')
        ++path;
    const char *t = path;
    u16 n = find_byte((const u8 *)t, split_text_max, 0);

    // From the end back to where the name starts: a separator that stands
    // alone, the colon of a drive, or a '.' or '..' component.
    u16 end = n;
    bool ext_taken = false;
    i16 k = (i16)(n - 1);
    for (; k >= 0; --k) {
        char b = t[k];
        if (b == '.') {
            if (k == end - 1 && ends_dot_component(t, k))
                break;
            if (!ext_taken) {
                take(parts->ext, t + k, (u16)(end - k), ext_max);
                end = (u16)k;
                ext_taken = true;
            }
        } else if ((b == '\\' || b == '/' || (b == ':' && k == 1)) && !follows_lead(t, (u16)k)) {
            take(parts->name, t + k + 1, (u16)(end - k - 1), name_max);
            end = (u16)(k + 1);
            if (b == ':') {
                take(parts->drive, t, 2, drive_max);
                return;
            }
            break;
        }
    }
    if (k < 0) {
        take(parts->name, t, end, name_max);
        return;
    }
    // Before the name only the colon of a drive still counts, pair or not.
    if (k > 1 && t[1] == ':') {
        take(parts->dir, t + 2, (u16)(end - 2), dir_max);
        take(parts->drive, t, 2, drive_max);
    } else {
        take(parts->dir, t, end, dir_max);
    }
}

u16 split_text_length(u16 length)
{
    return length < split_text_max ? length : (u16)split_text_max;
}

static bool is_letter(u8 c)
{
    return (u8)((c | 0x20) - 'a') < 26;
}

i16 split_tail_of(const char *path, u16 n, const char **part, u16 *length)
{
    // A period and three letters, the commonest end, without the loop.
    if (n >= 4) {
        const char *last4 = path + n - 4;
        if (last4[0] == '.' && is_letter((u8)last4[1]) && is_letter((u8)last4[2]) &&
            is_letter((u8)last4[3])) {
            *part = last4;
            *length = 4;
            return tail_ext;
        }
    }
    u16 k = n;
    for (;;) {
        if (k == 0) {
            *part = path;
            *length = n < name_max ? n : (u16)name_max;
            return tail_name;
        }
        u8 c = (u8)path[--k];
        // Letters first: most of what follows a period.
        if (is_letter(c))
            continue;
        if (c == '.')
            break;
        if (c == '\\' || c == '/' || c == ':')
            return tail_unknown;
    }
    // A period at the end may end a '.' or '..' component instead.
    u16 after = (u16)(n - k);
    if (after == 1)
        return tail_unknown;
    *part = path + k;
    *length = after < ext_max ? after : (u16)ext_max;
    return tail_ext;
}

// Does s end in a separator that stands alone (not a pair's second byte)?
static bool ends_in_separator(const char *s, u16 n)
{
    char c = s[n - 1];
    return c == '/' || (c == '\\' && !follows_lead(s, (u16)(n - 1)));
}

void merge_file_name(char *out, u16 size, const char *drive, const char *dir,
                     const char *name, const char *ext)
{
    // No room even for the terminator: size - 1 would wrap to 65535.
    if (size == 0)
        return;
    char *o = out;
    char *const last = out + size - 1;
    auto put = [&](char c) {
        if (o != last)
            *o++ = c;
    };
    if (drive[0] != 0) {
        put(drive[0]);
        put(':');
    }
    u16 dir_len = str_len(dir);
    if (dir_len != 0) {
        for (const char *d = dir; *d != 0; ++d)
            put(*d);
        if (!ends_in_separator(dir, dir_len))
            put('\\');
    }
    for (; *name != 0; ++name)
        put(*name);
    for (; *ext != 0; ++ext)
        put(*ext);
    *o = 0;
}
