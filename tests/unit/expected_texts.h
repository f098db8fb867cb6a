// Every text of the program that the unit tests expect, as the console
// shows it (Shift-JIS, each line end as CR LF). Written here apart from
// src/runtime/texts.cpp, so that a text changed there by mistake fails.
#ifndef VXM_TEST_EXPECTED_TEXTS_H
#define VXM_TEST_EXPECTED_TEXTS_H

#include <string>

namespace msg {
// ｺﾝﾌｨｸﾞﾌｧｲﾙが指定されていません + line end
const std::string no_config_name =
    "\xba\xdd\xcc\xa8\xb8\xde\xcc\xa7\xb2\xd9\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xc4"
    "\x82\xa2\x82\xdc\x82\xb9\x82\xf1\r\n";
// ﾌｧｲﾙ名が指定されていません + line end
const std::string no_file_name =
    "\xcc\xa7\xb2\xd9\x96\xbc\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc"
    "\x82\xb9\x82\xf1\r\n";
// 文字が不適当です.
const std::string bad_character = "\x95\xb6\x8e\x9a\x82\xaa\x95s\x93K\x93\x96\x82\xc5\x82\xb7.";
// コンフィグファイル( path )が存在しません.
inline std::string config_missing(const std::string &path)
{
    return "\x83R\x83\x93\x83t\x83" "B\x83O\x83t\x83@\x83" "C\x83\x8b(" + path +
           ")\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1.";
}
// このファイル名( name )に該当するものはありません.
inline std::string no_entry(const std::string &name)
{
    return "\x82\xb1\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x96\xbc(" + name +
           ")\x82\xc9\x8aY\x93\x96\x82\xb7\x82\xe9\x82\xe0\x82\xcc\x82\xcd\x82\xa0\x82\xe8\x82"
           "\xdc\x82\xb9\x82\xf1.";
}
// The option help, its line ends as CR LF and none at its end.
const std::string option_help =
    "\r\n\x81w\x83I\x83v\x83V\x83\x87\x83\x93\x81x\r\n\t-t\t\t\x83" "e\x83X\x83g\x83\x82\x81["
    "\x83h\r\n\t-h\t\t\x83w\x83\x8b\x83v\x95\\\x8e\xa6\r\n\t-f<fname>\t\x83R\x83\x93\x83t\x83"
    "B\x83O\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x8ew\x92\xe8";
// The banner's start; the rest of its line is free text.
const std::string banner_head = "\x1b[36;mVexomat Ver 1.20\x1b[37;m  ";
// The usage line for the program named name.
inline std::string usage(const std::string &name)
{
    return "Usage : " + name + " [-t|-h|-f<config file>] <file name>\r\n";
}
// Test mode's first line, by run mode.
const std::string mode_overlay = "Mode : Overlay\r\n";
const std::string mode_child = "Mode : Child Prossece\r\n";

// A start that failed, by its error; no line end.
// 起動ファイルまたはディレクトリが存在しません.
const std::string noent =
    "\x8bN\x93\xae\x83t\x83@\x83" "C\x83\x8b\x82\xdc\x82\xbd\x82\xcd\x83" "f\x83" "B\x83\x8c\x83N"
    "\x83g\x83\x8a\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1.";
// メモリが足りません.
const std::string nomem =
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1.";
// 引数が無効です.
const std::string inval = "\x88\xf8\x90\x94\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7.";
// 引き数リストが長すぎます.
const std::string too_big =
    "\x88\xf8\x82\xab\x90\x94\x83\x8a\x83X\x83g\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7.";
// 実行可能形式ではありません.
const std::string noexec =
    "\x8e\xc0\x8ds\x89\xc2\x94\\\x8c`\x8e\xae\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1.";
// Any other error.
const std::string unknown_error = "Unknown error";

// A line end, then 何かキーを押して下さい. and no line end after it.
const std::string key_prompt =
    "\r\n\x89\xbd\x82\xa9\x83L\x81[\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2.";
}  // namespace msg

#endif
