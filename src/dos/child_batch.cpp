// Child mode from the resident part: the program file is checked once,
// the plan laid out, and the part runs the lines, moved down in the
// launcher's place or in place with the launcher left whole.

#include "child_resident.h"
#include "dos.h"
#include "memory_plan.h"
#include "overlay.h"
#include "platform.h"
#include "run.h"

// Fills the plan for a batch whose text the part finds at text; start_ok,
// or the error code when the program file cannot start or would not fit
// the memory free while the lines run, with our block shrunk to keep
// paragraphs (checked once an entry, before its first batch).
static start_result fill_plan(const child_batch *batch, u16 text,
                                                        u16 keep)
{
    program_needs needs;
    child_plan_record &p = child_plan;
    p.next_line = (u16)(text + batch->first_line);
    p.key_handle = 0xFFFF;
    p.path = text;
    p.lines = batch->lines;
    p.wait_at_end = batch->wait_at_end;
    for (u16 i = 0; i < child_error_codes; ++i)
        p.error_text[i] = near_offset(run_error_text(start_error_from_dos((u16)(i + 1))));
    set_exec_params(p.params, 0, 0);
    // A later batch of the entry: DOS's own error code tells of a file
    // gone or changed since the check.
    if (batch->checked)
        return start_ok;
    return check_program((const char *)batch->text, keep, &needs);
}

// The link checks that the part, its stack, plan and the largest batch
// end below .bss, where everything it moves lies; a paragraph more is
// room for the environment's alignment. So the move always fits.
start_result sys_exec_batch(const child_batch *batch)
{
    u16 text = (u16)(near_offset(__resident_end) + child_stack_bytes + sizeof child_plan);
    // As the part lays it out: the batch, the environment on the next
    // paragraph, the block ending with it.
    u16 env_at = (u16)((text + batch->used + 15u) & ~15u);
    start_result error =
        fill_plan(batch, text, (u16)paragraphs_for((u32)env_at + dos_environment_bytes));
    if (error != start_ok)
        return error;
    child_plan_record &p = child_plan;
    p.batch_source = near_offset(batch->text);
    p.batch_bytes = batch->used;
    p.env_source = near_offset(dos_environment);
    p.env_bytes = dos_environment_bytes;
    child_resident();
}

i16 sys_run_batch(const child_batch *batch)
{
    start_result error = fill_plan(batch, near_offset(batch->text), keep_whole);
    if (error != start_ok) {
        report_run_error(error);
        return 1;
    }
    u8 status;   // AL
    asm volatile("pushl %%ebp\n\t"
                 "movw %1, %%bp\n\t"
                 "callw child_resident_here\n\t"
                 "popl %%ebp"
                 : "=a"(status)
                 : "r"(near_offset(&child_plan))
                 : "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
    return (i16)status;
}
