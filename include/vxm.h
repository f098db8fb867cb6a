// Shared declarations of the launcher: widths, settings, run modes and
// start results, file-name parts, the argument list and area, the size and
// speed devices (tuning.h), the character classes and string helpers.
#ifndef VXM_H
#define VXM_H

#include "tuning.h"

typedef signed short i16;
typedef unsigned short u16;
typedef unsigned char u8;
typedef unsigned int u32;

static_assert(sizeof(i16) == 2 && sizeof(u16) == 2 && sizeof(u8) == 1 && sizeof(u32) == 4,
              "the launcher's counts are 16-bit and its bytes 8-bit");

// Program-wide settings; static storage, so all zero at start.
struct launch_record {
    u8 help_requested;
    u8 test_mode;
    u8 run_mode;            // 1 overlay, 0 child
    u8 wait_at_end;
    const char *config_name;  // refers into the argument strings, or null
    const char *target_name;  // refers into the argument strings, or null
};
extern launch_record launch_state;

enum { mode_child = 0, mode_overlay = 1 };

// How a program start ended: started, or why it could not be. Each error
// has its own message (run_error_text); error_other stands for the rest.
enum start_result : i16 {
    start_ok = 0,
    error_noent,    // no such program file
    error_nomem,    // not enough memory
    error_inval,    // an invalid argument
    error_2big,     // the environment or the arguments too large
    error_noexec,   // not a program DOS can load
    error_other
};

// Entry 0 and 1 name the run modes; entry 2 is the interpreter.
extern const char *mode_names[3];
extern const char *&interpreter_name;

// Drive, directory, name and extension of a file name.
struct file_name_parts {
    char drive[3];
    char dir[66];
    char name[9];
    char ext[5];
};

enum {
    arg_list_size = 20,    // interpreter, "/c", 17 tokens, null
    arg_first_token = 2,
    arg_area_size = 128,
    path_buffer_size = 128,
};


// Expanded tokens of the command line being read or run.
extern char arg_area[arg_area_size];

// Always inlined: the test is shorter than a call to it, which -Oz would
// otherwise make.
force_inline(is_blank) inline bool is_blank(u8 c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }
inline bool is_lead_byte(u8 c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline u8 upper_ascii(u8 c) { return (c >= 'a' && c <= 'z') ? (u8)(c - 0x20) : c; }
enum { full_width_space_1 = 0x81, full_width_space_2 = 0x40 };

// Small string helpers; the program links no C library.
u16 str_len(const char *s);
// Copies at most max bytes of src and terminates dst (dst holds max + 1).
void str_copy_max(char *dst, const char *src, u16 max);
i16 str_equal(const char *a, const char *b);

#endif
