// split_file_name and merge_file_name on arbitrary bytes.
//
// Split: every part is terminated within its field; the parts are the
// consecutive pieces of the text (leading spaces skipped, first 80 bytes),
// so the drive and the directory are always taken from where they start,
// and when no part was cut they join to the text itself.
// Match: the text matches itself as a pattern, also with its letters
// changed in case either way.
// Merge: the four parts (taken from the input as they come, of any
// length) are joined into a buffer of the size given, with guard bytes
// behind it; the result is the whole join cut to size - 1 bytes.
//
// Input: the text to split is the whole input up to its first zero byte.
// For merge, the first byte is the size; then drive, directory, name and
// extension, each ended by a zero byte.

#include <memory>

#include "config.h"
#include "fuzz_support.h"

namespace {

enum { text_max = 80, dir_max = 65, name_max = 8, ext_max = 4, guard_bytes = 32 };
enum { guard = 0xA5, poison = 0x55 };

void check_split(const uint8_t *data, size_t size)
{
    // An exact copy on the heap, so that a read past its end shows up.
    size_t len = strnlen((const char *)data, size);
    std::unique_ptr<char[]> path(new char[len + 1]);
    memcpy(path.get(), data, len);
    path[len] = 0;

    file_name_parts parts;
    memset(&parts, poison, sizeof parts);
    split_file_name(path.get(), &parts);

    fuzz_check(memchr(parts.drive, 0, sizeof parts.drive) != nullptr);
    fuzz_check(memchr(parts.dir, 0, sizeof parts.dir) != nullptr);
    fuzz_check(memchr(parts.name, 0, sizeof parts.name) != nullptr);
    fuzz_check(memchr(parts.ext, 0, sizeof parts.ext) != nullptr);

    std::string t = path.get();
    t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
    if (t.size() > text_max)
        t.resize(text_max);

    std::string drive = parts.drive, dir = parts.dir, name = parts.name, ext = parts.ext;
    std::string joined = drive + dir + name + ext;
    fuzz_check(joined.size() <= t.size());
    fuzz_check(drive.empty() || (drive.size() == 2 && drive == t.substr(0, 2) && t[1] == ':'));
    fuzz_check(ext.empty() || ext[0] == '.');
    fuzz_check(dir == t.substr(drive.size(), dir.size()));
    if (dir.size() < dir_max)
        fuzz_check(name == t.substr(drive.size() + dir.size(), name.size()));
    // The extension runs to the end of the text unless it was cut.
    if (!ext.empty() && ext.size() < ext_max)
        fuzz_check(ext == t.substr(t.size() - ext.size()));

    bool maybe_cut = dir.size() == dir_max || name.size() == name_max || ext.size() == ext_max;
    if (!maybe_cut || joined.size() == t.size())
        fuzz_check(joined == t);
}

void check_match(const uint8_t *data, size_t size)
{
    std::string text((const char *)data, strnlen((const char *)data, size));
    std::string upper = text, lower = text;
    for (auto &c : upper)
        c = (char)upper_ascii((u8)c);
    for (auto &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c + 0x20);
    fuzz_check(match_file_name(text.c_str(), text.c_str()) == 1);
    fuzz_check(match_file_name(text.c_str(), upper.c_str()) == 1);
    fuzz_check(match_file_name(lower.c_str(), upper.c_str()) == 1);
    fuzz_check(match_file_name(upper.c_str(), lower.c_str()) == 1);
}

// Does dir end in a slash, or in a backslash that is no pair's second byte?
bool ends_in_separator(const std::string &dir)
{
    bool second = false, last_single = false;
    for (unsigned char c : dir) {
        bool opens = !second && is_lead_byte(c);
        last_single = !opens && !second;
        second = opens;
    }
    char last = dir.back();
    return last == '/' || (last == '\\' && last_single);
}

std::string whole_join(const std::string &drive, const std::string &dir, const std::string &name,
                       const std::string &ext)
{
    std::string r;
    if (!drive.empty())
        r += std::string(1, drive[0]) + ":";
    if (!dir.empty())
        r += ends_in_separator(dir) ? dir : dir + "\\";
    return r + name + ext;
}

void check_merge(const uint8_t *data, size_t size)
{
    fuzz_input in{data, size, 0};
    u16 out_size = in.byte();
    std::string drive = in.segment(), dir = in.segment(), name = in.segment(), ext = in.segment();

    std::unique_ptr<uint8_t[]> out(new uint8_t[out_size + guard_bytes]);
    memset(out.get(), guard, out_size + guard_bytes);
    merge_file_name((char *)out.get(), out_size, drive.c_str(), dir.c_str(), name.c_str(),
                    ext.c_str());

    for (size_t i = out_size; i < out_size + (size_t)guard_bytes; ++i)
        fuzz_check(out[i] == guard);
    if (out_size == 0)
        return;
    const char *text = (const char *)out.get();
    fuzz_check(memchr(text, 0, out_size) != nullptr);
    std::string whole = whole_join(drive, dir, name, ext);
    fuzz_check(text == whole.substr(0, out_size - 1u));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check_split(data, size);
    check_match(data, size);
    check_merge(data, size);
    return 0;
}
