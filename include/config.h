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

// Configuration file location; the stream lives in static storage.
text_stream *open_config(const char *program_path);
void report_missing_config(const char *path);

// Reader primitives.
i16 skip_blanks(text_stream *s);
void skip_line(text_stream *s);
char *read_token(char *buffer, i16 limit, text_stream *s);

// Entry lookup.
enum { pattern_buffer_size = 256 };
i16 find_entry(text_stream *s);
i16 match_file_name(const char *pattern, const char *name);
i16 match_part(const char *pattern, const char *name);
void report_no_entry();

// Macro expansion of one token in place, within room bytes.
enum { token_scratch_size = 256 };
i16 expand_token(char *token, i16 room);

// Reads one command line into arg_area and list[0..]; always leaves a null
// entry within the list.
i16 read_command_line(const char **list, char *area, text_stream *s);

#endif
