// The native stand-in platform used by the unit tests.

#include "fake_platform.h"

#include <cstring>

#include "platform.h"
#include "runtime.h"
#include "texts.h"

// Runs the driver inside a test process, with the platform calls answered from memory. A test
// scripts files, keys and start results in one shared state; fake_run sets up a fresh process and
// calls vxm_main, and the sys_ functions read those scripts and record output, starts and the
// order of effects in the same state. A program start that would replace the launcher is thrown as
// an exception, which fake_run turns into the exit status. The state outlives a run, so fake_reset
// has to separate tests.
int vxm_main(int argc, char **argv);


namespace {

fake_state state;

struct open_file {
    bool used = false;
    bool device = false;
    std::string data;
    size_t pos = 0;
};
open_file handles[16];
std::vector<u8> read_area;

std::string upper(const std::string &s)
{
    std::string r = s;
    for (auto &c : r)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 32);
    return r;
}

// Names match without regard to ASCII case, and the first of two equal names wins. The result
// points into the table, so it holds only until the table changes.
const std::string *find_in(const std::vector<std::pair<std::string, std::string>> &table,
                           const char *path)
{
    for (auto &f : table)
        if (upper(f.first) == upper(path))
            return &f.second;
    return nullptr;
}

const std::string *find_file(const char *path)
{
    return find_in(state.files, path);
}

// What a new DOS process starts with: zero static storage, the
// initialised tables as built, no open files, empty console buffers. The
// argument area is filled with a known byte so that reads of bytes nobody
// wrote show up in the tests.
void fresh_process()
{
    for (auto &h : handles)
        h = open_file();
    out_reset();
    launch_state = launch_record();
    interpreter_name = text_default_interpreter;
    memset(arg_area, fake_poison, sizeof arg_area);
    read_area.assign((size_t)state.read_area_bytes, fake_poison);
    state.read_area_held = false;
}

bool in_read_area(const void *p)
{
    const u8 *b = (const u8 *)p;
    return !read_area.empty() && b >= read_area.data() && b < read_area.data() + read_area.size();
}

}  // namespace

fake_state &fake() { return state; }

void fake_reset()
{
    state = fake_state();
    fresh_process();
}

void fake_add_file(const std::string &path, const std::string &bytes)
{
    state.files.push_back({path, bytes});
}

void fake_add_device(const std::string &path, const std::string &bytes)
{
    state.devices.push_back({path, bytes});
}

int fake_open_handles()
{
    int n = 0;
    for (auto &h : handles)
        n += h.used;
    return n;
}

int fake_run(const std::vector<std::string> &args)
{
    fresh_process();
    // Each argument becomes a writable, zero-terminated copy; the pointers are collected once
    // store has stopped growing.
    std::vector<std::vector<char>> store;
    for (auto &a : args)
        store.emplace_back(a.begin(), a.end()), store.back().push_back(0);
    std::vector<char *> argv;
    for (auto &s : store)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int status;
    try {
        status = vxm_main((int)args.size(), argv.data());
    } catch (const fake_overlay_exit &e) {
        // This return skips the flush below, so whoever throws must call out_flush first.
        return e.status;
    }
    out_flush();
    return status;
}

i16 sys_write(i16 handle, const void *data, u16 count)
{
    const char *p = (const char *)data;
    if (handle == 1)
        state.out.append(p, count);
    else if (handle == 2)
        state.err.append(p, count);
    else
        return -1;
    // One event per call, not per byte: the log shows when buffered output was flushed relative to
    // starts and keys.
    state.events.push_back(handle == 1 ? "out" : "err");
    return (i16)count;
}

i16 sys_is_device(i16 handle)
{
    if (handle == 1)
        return state.out_is_device;
    if (handle >= 5 && handle < 16 && handles[handle].used)
        return handles[handle].device;
    return 1;
}

i16 sys_open_read(const char *path)
{
    // DOS finds a device before any file of that name.
    const std::string *f = find_in(state.devices, path);
    bool device = f != nullptr;
    if (!f)
        f = find_file(path);
    if (!f)
        return -1;
    for (int i = 5; i < 16; ++i)
        if (!handles[i].used) {
            handles[i].used = true;
            handles[i].device = device;
            handles[i].data = *f;
            handles[i].pos = 0;
            return (i16)i;
        }
    return -1;
}

void sys_close(i16 handle)
{
    if (handle >= 5 && handle < 16)
        handles[handle] = open_file();
}

i16 sys_read(i16 handle, void *buffer, u16 count)
{
    if (handle < 0 || handle >= 16 || !handles[handle].used)
        return -1;
    open_file &h = handles[handle];
    state.reads.push_back(count);
    if (state.read_error_after >= 0 && h.pos >= (size_t)state.read_error_after)
        return -1;
    if (in_read_area(buffer) && (!state.read_area_held || count > read_area.size()))
        return -1;
    size_t n = h.data.size() - h.pos;
    if (n > count)
        n = count;
    if (n > (size_t)state.read_chunk)
        n = (size_t)state.read_chunk;
    if (state.read_error_after >= 0 && h.pos + n > (size_t)state.read_error_after)
        n = (size_t)state.read_error_after - h.pos;
    memcpy(buffer, h.data.data() + h.pos, n);
    h.pos += n;
    return (i16)n;
}

i16 sys_seek_back(i16 handle, u16 count)
{
    if (handle < 0 || handle >= 16 || !handles[handle].used || state.seek_fails ||
        count > handles[handle].pos)
        return 0;
    handles[handle].pos -= count;
    return 1;
}

u8 *sys_read_area(u16 *size)
{
    // A test may set the size after the process started.
    if (!state.read_area_held && read_area.size() != (size_t)state.read_area_bytes)
        read_area.assign((size_t)state.read_area_bytes, fake_poison);
    state.read_area_held = !read_area.empty();
    *size = (u16)read_area.size();
    return read_area.data();
}

child_batch *sys_batch_area()
{
    static child_batch area;
    if (state.batch_area_fails || state.read_area_held)
        return nullptr;
    memset(&area, fake_poison, sizeof area);
    return &area;
}

void sys_drop_read_area()
{
    memset(read_area.data(), fake_junk, read_area.size());
    state.read_area_held = false;
}

i16 sys_current_dir(u8 drive, char *buffer, u16 size)
{
    // DOS writes up to 64 bytes behind the drive without a bound: a buffer
    // smaller than that fails.
    if (size < fake_current_dir_min || state.cwd_fails)
        return 0;
    int d = drive == 0 ? state.current_drive : drive;
    if (d < 1 || d > 26)
        return 0;
    std::string r;
    r += (char)('A' + d - 1);
    r += ":\\";
    const std::string &dir = state.cwd[d];
    // The root's backslash is already there, so a leading one is dropped: "\WORK" on drive 3 gives
    // "C:\WORK", and an empty entry gives "C:\".
    r += dir.size() && dir[0] == '\\' ? dir.substr(1) : dir;
    if (r.size() + 1 > size)
        return 0;
    memcpy(buffer, r.c_str(), r.size() + 1);
    return 1;
}

const char *sys_getenv(const char *name)
{
    size_t n = strlen(name);
    // The '=' must follow directly, so "PATH" does not match "PATHEXT=...". Case counts here,
    // unlike in file names.
    for (auto &e : state.env)
        if (e.compare(0, n, name) == 0 && e.size() > n && e[n] == '=')
            return e.c_str() + n + 1;
    return nullptr;
}

u16 sys_environment_size()
{
    // Each string counts with its zero, plus one zero that ends the block: "A=1" alone makes 5.
    size_t n = 1;
    for (auto &e : state.env)
        n += e.size() + 1;
    return n > 0xFFFF ? 0xFFFF : (u16)n;
}

// The name without its directory and extension, as DOS matches devices.
std::string device_base(const std::string &path)
{
    size_t slash = path.find_last_of("\\/:");
    std::string name = upper(slash == std::string::npos ? path : path.substr(slash + 1));
    return name.substr(0, name.find('.'));
}

// DOS finds a device by its name in any directory, whatever the extension,
// and flags it as a device: no file, even where a file of that name exists.
i16 sys_file_exists(const char *path)
{
    state.probes.push_back(path);
    for (auto &d : state.devices)
        if (device_base(d.first) == device_base(path))
            return 0;
    return find_file(path) != nullptr;
}

start_result sys_exec(u8 mode, const char *full_path, const u8 *tail, u8 *status)
{
    state.events.push_back("exec");
    fake_start s;
    s.mode = mode;
    s.path = full_path;
    s.tail.assign((const char *)tail, (size_t)tail[0] + 2);
    s.area_held = state.read_area_held;
    state.starts.push_back(s);
    size_t i = state.starts.size() - 1;
    for (auto &cd : state.start_cd)
        if (cd.first == (int)i)
            state.cwd[state.current_drive] = cd.second;
    int result = i < state.start_results.size() ? state.start_results[i] : 0;
    if (result == -1)
        return (start_result)(i < state.start_errors.size() ? state.start_errors[i] : error_noent);
    if (mode == 1) {
        out_flush();
        throw fake_overlay_exit{state.overlay_status};
    }
    *status = (u8)result;
    return start_ok;
}

namespace {

// The key wait of the resident part: keys waiting dropped, the prompt, a
// key, the rest dropped.
void drain_keys()
{
    while (key_available())
        read_key();
}

void batch_key_wait(const child_batch *batch)
{
    drain_keys();
    out_stdout(batch->texts[batch_key_prompt]);
    out_flush();
    while (!key_available()) {
    }
    drain_keys();
}

// The lines as the resident part starts them, with the texts the batch
// carries; 0, or 1 after a failed start.
int run_batch(const child_batch *batch)
{
    const u8 *line = batch->text + batch->first_line;
    for (u16 i = 0; i < batch->lines; ++i, line += line[1] + 3) {
        if (line[0] != 0)
            out_stderr(batch->texts[batch_bad_character]);
        u8 status;
        start_result error = sys_exec(mode_child, (const char *)batch->text, line + 1, &status);
        if (error != start_ok) {
            u16 code = (u16)(error - error_noent);
            out_stderr(batch->texts[code < batch_bad_character ? code : batch_bad_character - 1]);
            return 1;
        }
    }
    return 0;
}

}  // namespace

start_result sys_exec_batch(const child_batch *batch)
{
    state.events.push_back("batch");
    ++state.batches;
    state.batch_path = (const char *)batch->text;
    state.batch_lines.clear();
    const u8 *line = batch->text + batch->first_line;
    for (u16 i = 0; i < batch->lines; ++i, line += line[1] + 3)
        state.batch_lines.push_back({line[0], std::string((const char *)line + 1, line[1] + 2u)});
    state.batch_wait = batch->wait_at_end != 0;
    state.batch_texts.clear();
    for (int i = 0; i < batch_texts; ++i)
        state.batch_texts.push_back(batch->texts[i]);
    if (state.batch_refused)
        return start_ok;
    int status = run_batch(batch);
    if (status == 0 && batch->wait_at_end)
        batch_key_wait(batch);
    out_flush();
    throw fake_overlay_exit{status};
}

// With polls_before_keys 2, the first two calls ignore keys and the third reports them; a later
// key that is due shows even during those quiet polls.
i16 key_available()
{
    ++state.polls;
    bool later = state.later_read < (int)state.later_keys.size() &&
                 state.later_keys[state.later_read].first <= state.polls;
    if (state.polls <= state.polls_before_keys)
        return later;
    return state.keys_read < (int)state.keys.size() || later;
}

i16 read_key()
{
    state.events.push_back("key");
    if (state.keys_read < (int)state.keys.size())
        return (i16)state.keys[state.keys_read++];
    if (state.later_read < (int)state.later_keys.size()) {
        const auto &k = state.later_keys[state.later_read++];
        // Reading early stands for waiting: the poll count jumps to the key's own, so other keys
        // due by then count as waiting too.
        if (state.polls < k.first)
            state.polls = k.first;
        return (i16)k.second;
    }
    return 0;
}
