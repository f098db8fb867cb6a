// Child mode from the resident part: the program file is checked once,
// the plan laid out, and the launcher hands over to the part.

#include "child_resident.h"
#include "dos.h"
#include "overlay.h"
#include "platform.h"
#include "run.h"
#include "texts.h"

extern u8 __bss_start[];

i16 sys_exec_batch(const child_batch *batch)
{
    const char *path = (const char *)batch->text;
    program_needs needs;
    i16 error = inspect_program(path, &needs);
    if (error != 0) {
        start_error = error;
        return -1;
    }
    u16 text = (u16)((u16)(unsigned long)__resident_end + child_stack_bytes + sizeof child_plan);
    u16 env_dest = (u16)((text + batch->used + 15) & ~15u);
    u16 env_bytes = dos_environment_bytes;
    // Plan, batch and environment lie in .bss or above it: the part's
    // forward copies are safe only when it ends below them.
    if (env_dest > (u16)(unsigned long)__bss_start)
        return 0;

    child_plan_record &p = child_plan;
    p.batch_source = (u16)(unsigned long)batch->text;
    p.batch_bytes = batch->used;
    p.env_source = (u16)(unsigned long)dos_environment;
    p.env_dest = env_dest;
    p.env_bytes = env_bytes;
    p.keep_paragraphs = (u16)((env_dest + env_bytes + 15u) >> 4);
    p.next_line = (u16)(text + batch->first_line);
    p.key_handle = 0xFFFF;
    p.bad_character_text = (u16)(unsigned long)text_bad_character;
    p.key_prompt_text = (u16)(unsigned long)text_key_prompt;
    p.lines = batch->lines;
    p.wait_at_end = batch->wait_at_end;
    for (u16 i = 0; i < child_error_codes; ++i)
        p.error_text[i] = (u16)(unsigned long)run_error_text(start_error_from_dos((u16)(i + 1)));
    set_exec_params(p.params, 0, 0);
    *(u16 *)(psp + 0x2C) = (u16)(our_segment() + env_dest / 16);
    child_resident();
}
