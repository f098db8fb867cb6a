// The DOS layer's pure logic on arbitrary bytes: environment blocks of any
// layout and size, program headers, and chains of memory control blocks.
//
// Input: a selector byte, two bytes of room, then the data. The copy never
// writes past its room (guard bytes behind it), is made whole or not at
// all, and reads back as the same strings and path; the program check
// gives error_noexec or a need; the chain walk ends within its step limit.

#include <memory>
#include <string.h>

#include "fuzz_support.h"
#include "env_block.h"
#include "memory_plan.h"
#include "program_file.h"
#include "platform.h"

namespace {

enum { guard_bytes = 32, guard = 0xA5 };

void check_environment(const uint8_t *data, size_t size, u16 room, bool with_path)
{
    u16 n = size > 0xFFFF ? 0xFFFF : (u16)size;
    std::unique_ptr<u8[]> block(new u8[n]);   // exact size: ASan sees any over-read
    memcpy(block.get(), data, n);
    env_layout l;
    if (!env_read(block.get(), n, with_path, &l))
        return;
    fuzz_check(l.strings < n && (l.path_at == 0 || (u32)l.path_at + l.path_len < n));
    std::unique_ptr<u8[]> out(new u8[(size_t)room + guard_bytes]);
    memset(out.get(), guard, (size_t)room + guard_bytes);
    u16 written = env_write(out.get(), room, block.get(), l);
    for (size_t i = room; i < (size_t)room + guard_bytes; ++i)
        fuzz_check(out[i] == guard);
    if (written == 0) {
        fuzz_check(env_copy_bytes(l) > room);
        return;
    }
    fuzz_check(written == env_copy_bytes(l) && written <= room);
    env_layout again;
    fuzz_check(env_read(out.get(), written, l.path_at != 0, &again));
    fuzz_check(again.strings == l.strings && again.path_len == l.path_len);
    fuzz_check(memcmp(out.get(), block.get(), l.strings) == 0);
    fuzz_check(out[env_strings_bytes(l) - 1] == 0);
    if (l.path_at != 0)
        fuzz_check(memcmp(out.get() + again.path_at, block.get() + l.path_at, l.path_len) == 0);

    // In place, as the start-up makes it.
    if (written <= n) {
        std::unique_ptr<u8[]> same(new u8[n]);
        memcpy(same.get(), block.get(), n);
        fuzz_check(env_write(same.get(), n, same.get(), l) == written);
        fuzz_check(memcmp(same.get(), out.get(), written) == 0);
    }
}

void check_program(const uint8_t *data, size_t size, u16 extra)
{
    u16 got = size > exe_header_bytes ? (u16)exe_header_bytes : (u16)size;
    std::unique_ptr<u8[]> head(new u8[got + 1]);
    memcpy(head.get(), data, got);
    u32 paragraphs = 0xDEADBEEF;
    u32 file_size = (u32)size + extra * 0x100u;
    start_result error = program_paragraphs(head.get(), got, file_size, &paragraphs);
    fuzz_check(error == start_ok || error == error_noexec);
    if (error == start_ok)
        fuzz_check(paragraphs >= 0x10 && paragraphs <= 0xFFFFu * 512 / 16 + 0xFFFF + 0x10 + 1);
}

void check_chain(const uint8_t *data, size_t size)
{
    // Memory as the data, paragraph 0 being our block's header.
    size_t paragraphs = size / 16;
    if (paragraphs < 1)
        return;
    mcb_fields ours = mcb_decode(data);
    free_walk w;
    u16 keep = (u16)(data[5] | (data[6] << 8));
    if (!free_walk_start(&w, ours, 1, keep))
        return;
    int steps = 0;
    while (w.more) {
        fuzz_check(++steps <= mcb_walk_max);
        size_t at = (size_t)(u16)(w.next - 1) * 16;
        u8 header[5] = {0, 0, 0, 0, 0};   // beyond the data: no block
        if (at + 5 <= size)
            memcpy(header, data + at, 5);
        free_walk_step(&w, mcb_decode(header));
    }
    fuzz_check(w.freed < (u32)ours.size + (u32)mcb_walk_max * 0x10000u);
    fuzz_check(program_room(w.freed, keep, child_env_paragraphs(keep, ours.owner)) <= 
               (w.freed > keep ? w.freed : keep));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    u8 select = data[0];
    u16 room = (u16)(data[1] | (data[2] << 8));
    data += 3;
    size -= 3;
    switch (select % 4) {
    case 0:
    case 1:
        check_environment(data, size, room, select % 4 == 0);
        break;
    case 2:
        check_program(data, size, room);
        break;
    default:
        check_chain(data, size);
        break;
    }
    return 0;
}
