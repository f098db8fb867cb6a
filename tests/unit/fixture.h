// Shared set-up of the unit tests: a clean stand-in platform, fresh
// settings, configuration text as a stream, and the program's messages as
// the console shows them (Shift-JIS, each line end as CR LF).
#ifndef VXM_TEST_FIXTURE_H
#define VXM_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "fake_platform.h"
#include "row_names.h"
#include "streams.h"
#include "texts.h"
#include "vxm.h"

// Filled into buffers before a call, so that reads of bytes the code did
// not write, and writes where it should not, show up.
enum { poison = fake_poison };

// Written here independently of the program's own texts.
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
}  // namespace msg

// Opens bytes as a configuration stream; each call makes a new file.
inline text_stream *open_text(const std::string &bytes)
{
    static text_stream stream;
    static int serial;
    std::string path = "TEXT" + std::to_string(++serial) + ".CFG";
    fake_add_file(path, bytes);
    // Poisoned, fields and block alike, so that stream_open must set all it uses.
    memset(static_cast<void *>(&stream), poison, sizeof stream);
    return stream_open(&stream, path.c_str()) ? &stream : nullptr;
}

// The bytes the stream still delivers, read to its end.
inline std::string rest_of(text_stream *s)
{
    std::string r;
    for (i16 c = stream_get(s); c != stream_end; c = stream_get(s))
        r += (char)c;
    return r;
}

// Bytes as readable text for failure messages: controls and non-ASCII
// bytes as hex escapes.
inline std::string shown(const std::string &bytes)
{
    static const char hex[] = "0123456789abcdef";
    std::string r;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            r += (char)c;
        } else {
            r += "\\x";
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

// Reads the whole stream as the callers do and writes down what it met:
// "bN" for N blanks skipped, "[token]" (read with the limit), "!" for a
// token that failed before the end and "L" for the rest of its line
// passed over, "/" for a line feed, "$" for the end of the input.
inline std::string walk(text_stream *s, i16 limit = 255)
{
    std::string r;
    char token[300];
    for (int guard = 0; guard < 2000; ++guard) {
        i16 n = skip_blanks(s);
        if (n != 0)
            r += "b" + std::to_string(n) + " ";
        memset(token, poison, sizeof token);
        char *end = read_token(token, limit, s);
        if (end == nullptr && stream_eof(s))
            return r + "$";
        if (end == nullptr) {
            r += "! L ";
            skip_line(s);
            continue;
        }
        r += "[" + shown(std::string(token, end)) + "] ";
        i16 c = stream_get(s);
        if (c == '\n')
            r += "/ ";
        else
            stream_unget(s, c);
    }
    return r + "looping";
}

class platform_test : public ::testing::Test {
protected:
    void SetUp() override { fake_reset(); }
};

template <class row>
class platform_table : public ::testing::TestWithParam<row> {
protected:
    void SetUp() override { fake_reset(); }
};

#endif
