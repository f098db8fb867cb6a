// Every text the program writes, in Shift-JIS. Non-ASCII bytes are
// escaped; the comment above each shows the text.

#include "texts.h"

// ｺﾝﾌｨｸﾞﾌｧｲﾙが指定されていません\n (31 bytes)
const char text_no_config_name[] = "\xba\xdd\xcc\xa8\xb8\xde\xcc\xa7\xb2\xd9\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\n";
// ﾌｧｲﾙ名が指定されていません\n (27 bytes)
const char text_no_file_name[] = "\xcc\xa7\xb2\xd9\x96\xbc\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\n";
// \x1b[36;mVexomat Ver 1.20\x1b[37;m  file launcher for DOS\n (52 bytes)
const char text_banner[] = "\x1b[36;mVexomat Ver 1.20\x1b[37;m  file launcher for DOS\n";
// Usage :  (8 bytes)
const char text_usage_head[] = "Usage : ";
//  [-t|-h|-f<config file>] <file name>\n (37 bytes)
const char text_usage_tail[] = " [-t|-h|-f<config file>] <file name>\n";
// vxm (3 bytes)
const char text_default_program[] = "vxm";
// \n『オプション』\n\t-t\t\tテストモード\n\t-h\t\tヘルプ表示\n\t-f<fname>\tコンフィグファイルの指定 (85 bytes)
const char text_option_help[] = "\n\x81w\x83I\x83v\x83V\x83\x87\x83\x93\x81x\n\t-t\t\t\x83" "e\x83X\x83g\x83\x82\x81[\x83h\n\t-h\t\t\x83w\x83\x8b\x83v\x95\\\x8e\xa6\n\t-f<fname>\t\x83R\x83\x93\x83t\x83" "B\x83O\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x8ew\x92\xe8";
// コンフィグファイル( (19 bytes)
const char text_config_missing_head[] = "\x83R\x83\x93\x83t\x83" "B\x83O\x83t\x83@\x83" "C\x83\x8b(";
// )が存在しません. (16 bytes)
const char text_config_missing_tail[] = ")\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1.";
// 文字が不適当です. (17 bytes)
const char text_bad_character[] = "\x95\xb6\x8e\x9a\x82\xaa\x95s\x93K\x93\x96\x82\xc5\x82\xb7.";
// このファイル名( (15 bytes)
const char text_no_entry_head[] = "\x82\xb1\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x96\xbc(";
// )に該当するものはありません. (28 bytes)
const char text_no_entry_tail[] = ")\x82\xc9\x8aY\x93\x96\x82\xb7\x82\xe9\x82\xe0\x82\xcc\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1.";
// Mode :  (7 bytes)
const char text_mode_head[] = "Mode : ";
// Child Prossece\n (15 bytes)
const char text_mode_child[] = "Child Prossece\n";
// Overlay\n (8 bytes)
const char text_mode_overlay[] = "Overlay\n";
// command (7 bytes)
const char text_default_interpreter[] = "command";
// /c (2 bytes)
const char text_switch_c[] = "/c";
// .cfg (4 bytes)
const char text_config_ext[] = ".cfg";
// 起動ファイルまたはディレクトリが存在しません. (45 bytes)
const char text_err_noent[] = "\x8bN\x93\xae\x83t\x83@\x83" "C\x83\x8b\x82\xdc\x82\xbd\x82\xcd\x83" "f\x83" "B\x83\x8c\x83N\x83g\x83\x8a\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1.";
// メモリが足りません. (19 bytes)
const char text_err_nomem[] = "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1.";
// 引数が無効です. (15 bytes)
const char text_err_inval[] = "\x88\xf8\x90\x94\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7.";
// 引き数リストが長すぎます. (25 bytes)
const char text_err_2big[] = "\x88\xf8\x82\xab\x90\x94\x83\x8a\x83X\x83g\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7.";
// 実行可能形式ではありません. (27 bytes)
const char text_err_noexec[] = "\x8e\xc0\x8ds\x89\xc2\x94\\\x8c`\x8e\xae\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1.";
// Unknown error (13 bytes)
const char text_err_unknown[] = "Unknown error";
// \n何かキーを押して下さい. (24 bytes)
const char text_key_prompt[] = "\n\x89\xbd\x82\xa9\x83L\x81[\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2.";
// このプログラムには386以上のCPUが必要です. (41 bytes)
// The start-up writes it before any 386 instruction, so it is named from
// assembly, with its length beside it.
extern "C" __attribute__((used)) const char text_need_386[] = "\x82\xb1\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xc9\x82\xcd" "386\x88\xc8\x8f\xe3\x82\xcc" "CPU\x82\xaa\x95K\x97v\x82\xc5\x82\xb7.";
extern "C" __attribute__((used)) const unsigned short text_need_386_bytes = sizeof text_need_386 - 1;
