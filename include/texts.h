// Every text the program writes, byte for byte (Shift-JIS).
#ifndef VXM_TEXTS_H
#define VXM_TEXTS_H

// Declares texts as arrays of unknown size, so sizeof fails on them here; a head and its tail are
// written separately around a run-time value, as report_missing_config does with the path.
extern const char text_no_config_name[];
extern const char text_no_file_name[];
extern const char text_banner[];
extern const char text_usage_head[];
extern const char text_usage_tail[];
extern const char text_default_program[];
extern const char text_option_help[];
extern const char text_config_missing_head[];
extern const char text_config_missing_tail[];
extern const char text_bad_character[];
extern const char text_no_entry_head[];
extern const char text_no_entry_tail[];
extern const char text_mode_head[];
extern const char text_mode_child[];
extern const char text_mode_overlay[];
extern const char text_default_interpreter[];
extern const char text_switch_c[];
// Must bring its own period: merge_file_name puts none between name and extension.
extern const char text_config_ext[];
extern const char text_err_noent[];
extern const char text_err_nomem[];
extern const char text_err_inval[];
extern const char text_err_2big[];
extern const char text_err_noexec[];
extern const char text_err_unknown[];
extern const char text_key_prompt[];
// C linkage keeps this name and the next unmangled, so code outside C++ can refer to them.
extern "C" const char text_need_386[];
extern "C" const unsigned short text_need_386_bytes;

#endif
