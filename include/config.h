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

// Configuration file location; the stream lives in static storage, and
// open_config gives it (or 0 when nothing was opened, the message
// written).
extern text_stream config_stream;
text_stream *open_config(const char *program_path);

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
i16 find_entry(text_stream *s);
void report_no_entry();

// The lookup's fast path. The file name is split once for all patterns
// (split_match_name, match_split_name: the lookup's own, exported for the
// tests), and the end of a pattern tells most of them apart without the
// whole split: tail_ext when no separator or colon follows the last
// period, tail_name when there is no period, separator or colon at all
// (the whole text is the name); either sets *part to that part and
// *length to its length as split_file_name cuts it. tail_unknown when
// only the whole split can tell.
//
// A name without an extension is compared as if it ended in a period.
void split_match_name(const char *name, file_name_parts *parts);
// match_file_name with the name split by split_match_name.
i16 match_split_name(const char *pattern, const file_name_parts *name);
enum { tail_unknown, tail_ext, tail_name };
// The tail of a text of n bytes that holds no zero and begins with no
// blank, n at most what split_text_length gives.
i16 split_tail_of(const char *path, u16 n, const char **part, u16 *length);
// How much of a text of length bytes, none of them zero, the split reads.
u16 split_text_length(u16 length);

// Macro expansion of one token in place, within room bytes.
i16 expand_token(char *token, i16 room);

// Reads one command line into arg_area and list[0..]; always leaves a null
// entry within the list.
i16 read_command_line(const char **list, char *area, text_stream *s);

// Steps of the above that the unit tests and fuzz targets call by
// themselves; the program reaches them through open_config and find_entry.
void report_missing_config(const char *path);
i16 match_file_name(const char *pattern, const char *name);
i16 match_part(const char *pattern, const char *name);

#endif
