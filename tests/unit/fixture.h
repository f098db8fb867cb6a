// Shared set-up of the unit tests: a clean stand-in platform, fresh
// settings, configuration text as a stream; the program's messages as the
// console shows them come from expected_texts.h.
#ifndef VXM_TEST_FIXTURE_H
#define VXM_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "expected_texts.h"
#include "fake_platform.h"
#include "row_names.h"
#include "streams.h"
#include "texts.h"
#include "vxm.h"

// Filled into buffers before a call, so that reads of bytes the code did
// not write, and writes where it should not, show up.
enum { poison = fake_poison };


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

// Each start error code with the message the launcher writes for it, and
// a code past them, which gets the last one.
struct start_error_case {
    const char *what;
    int code;
    std::string message;
};

inline const start_error_case start_error_cases[] = {
    {"no such file", error_noent, msg::noent},
    {"no memory", error_nomem, msg::nomem},
    {"invalid argument", error_inval, msg::inval},
    {"too big", error_2big, msg::too_big},
    {"not a program", error_noexec, msg::noexec},
    {"another error", error_other, msg::unknown_error},
    {"a code past the others", error_other + 1, msg::unknown_error},
};

#endif
