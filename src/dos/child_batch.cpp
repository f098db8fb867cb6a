// Child mode from the resident part: the program file is checked, the
// plan laid out, and the part runs the lines, moved down in the
// launcher's place.

#include "child_resident.h"
#include "dos.h"
#include "memory_plan.h"
#include "program_check.h"
#include "platform.h"

// Whether text lies in the part's own memory, which stays while the lines
// run: the link places there the launcher's texts that the part writes
// (src/dos/com.ld). Every text lies wholly inside it or outside.
static bool stays(const char *text)
{
    u16 at = near_offset(text);
    return at >= near_offset(__resident_start) && at < near_offset(__resident_end);
}

// The link checks that the part, its plan and the largest batch
// end below .bss, where everything it moves lies; a paragraph more is
// room for the environment's alignment. So the move always fits.
start_result sys_exec_batch(const child_batch *batch)
{
    // A text that would go with the memory the part gives up: the
    // launcher runs the lines itself.
    for (u16 i = 0; i < batch_texts; ++i)
        if (!stays(batch->texts[i]))
            return start_ok;
    child_plan_record &p = child_plan;
    // By DOS error code, as the part looks them up.
    for (u16 i = 0; i < child_error_codes; ++i)
        p.error_text[i] = near_offset(batch->texts[start_error_from_dos((u16)(i + 1)) - error_noent]);
    p.bad_character = near_offset(batch->texts[batch_bad_character]);
    p.key_prompt = near_offset(batch->texts[batch_key_prompt]);
    // As the part lays it out: the batch, the environment on the next
    // paragraph, the block ending with it.
    u16 text = (u16)(near_offset(__resident_end) + sizeof child_plan);
    u16 env_at = (u16)((text + batch->used + 15u) & ~15u);
    program_needs needs;
    start_result error = check_program((const char *)batch->text,
                                       (u16)paragraphs_for((u32)env_at + dos_environment_bytes),
                                       &needs);
    if (error != start_ok)
        return error;
    p.next_line = (u16)(text + batch->first_line);
    p.key_handle = child_console_as_stdin;
    p.path = text;
    p.lines = batch->lines;
    p.wait_at_end = batch->wait_at_end;
    // Both FCBs blank, at 5Ch: the part's stack lies over the rest of
    // the PSP's FCBs and tail.
    set_exec_params(p.params, 0, 0);
    p.params.fcb2_offset = offsetof(psp_record, fcb1);
    psp.fcb1[0] = 0;                            // the default drive
    __builtin_memset(psp.fcb1 + 1, ' ', 11);    // a blank name
    static_assert(child_stack == offsetof(psp_record, fcb1) + 12, "the stack lies behind the FCB");
    p.batch_source = near_offset(batch->text);
    p.batch_bytes = batch->used;
    p.env_source = near_offset(dos_environment);
    p.env_bytes = dos_environment_bytes;
    child_resident();
}
