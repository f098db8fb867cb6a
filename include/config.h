// The configuration: file-name parts, file location, reader, lookup,
// macro expansion and the command-line reader.
#ifndef VXM_CONFIG_H
#define VXM_CONFIG_H

#include "vxm.h"
#include "streams.h"

// File-name parts.
void split_file_name(const char *path, file_name_parts *parts);
// Joins the parts into out, which holds size bytes (the join is cut to
// fit; parts of split_file_name's sizes always fit in path_buffer_size).
void merge_file_name(char *out, u16 size, const char *drive, const char *dir,
                     const char *name, const char *ext);
// What the end of path tells of split_file_name by itself: tail_ext when
// no separator or colon follows the last period, tail_name when there is
// no period, separator or colon at all (the whole text is the name);
// either sets *part to that part and *length to its length as split cuts
// it. tail_unknown when only the whole split can tell.
enum { tail_unknown, tail_ext, tail_name };
i16 split_tail(const char *path, const char **part, u16 *length);
// split_tail of a text of n bytes that holds no zero and begins with no
// blank, n at most what split_text_length gives.
i16 split_tail_of(const char *path, u16 n, const char **part, u16 *length);
// How much of a text of length bytes, none of them zero, the split reads.
u16 split_text_length(u16 length);

// Configuration file location; the stream lives in static storage, and
// open_config gives it (or 0 when nothing was opened).
extern text_stream config_stream;
text_stream *open_config(const char *program_path);
void report_missing_config(const char *path);

// Reader primitives.
i16 skip_blanks(text_stream *s);
void skip_line(text_stream *s);
char *read_token(char *buffer, i16 limit, text_stream *s);
// While bad_character_hold is not 0, read_token does not write the
// message for a lead byte at the end of the file but sets the hold to
// bad_character_held, so that the message can be written later, just
// before the line it belongs to starts.
enum { bad_character_write = 0, bad_character_holding = 1, bad_character_held = 2 };
extern u8 bad_character_hold;

// Entry lookup.
enum { pattern_buffer_size = 256 };
i16 find_entry(text_stream *s);
i16 match_file_name(const char *pattern, const char *name);
i16 match_part(const char *pattern, const char *name);
// The file name split once for many patterns: a name without an
// extension is compared as if it ended in a period.
void split_match_name(const char *name, file_name_parts *parts);
// match_file_name with the name split by split_match_name.
i16 match_split_name(const char *pattern, const file_name_parts *name);
// match_split_name of a pattern of length bytes, none of them zero and
// the first no blank.
i16 match_split_token(const char *pattern, u16 length, const file_name_parts *name);
void report_no_entry();

// Macro expansion of one token in place, within room bytes.
enum { token_scratch_size = 256 };
i16 expand_token(char *token, i16 room);

// Reads one command line into arg_area and list[0..]; always leaves a null
// entry within the list.
i16 read_command_line(const char **list, char *area, text_stream *s);

#endif
