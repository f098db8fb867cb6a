// Shared pieces of the fuzz targets: the input taken apart at zero bytes,
// a fresh start of the stand-in platform, and checks that abort with a
// message, so that libFuzzer keeps the input that broke them.
#ifndef VXM_FUZZ_SUPPORT_H
#define VXM_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake_platform.h"
#include "texts.h"
#include "vxm.h"

[[noreturn]] inline void fuzz_fail(const char *what, const char *file, int line)
{
    fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    abort();
}

#define fuzz_check(condition) \
    ((condition) ? (void)0 : fuzz_fail(#condition, __FILE__, __LINE__))

// The fuzz input read front to back.
struct fuzz_input {
    const uint8_t *data;
    size_t size;
    size_t pos;

    // The next byte, 0 once the input is used up.
    uint8_t byte() { return pos < size ? data[pos++] : 0; }

    // The bytes up to the next zero byte (which is consumed), or to the end.
    std::string segment()
    {
        size_t start = pos;
        while (pos < size && data[pos] != 0)
            ++pos;
        std::string s((const char *)data + start, pos - start);
        if (pos < size)
            ++pos;
        return s;
    }

    std::string rest()
    {
        std::string s((const char *)data + pos, size - pos);
        pos = size;
        return s;
    }
};

// The stand-in platform cleared and the program as at a fresh start.
inline void fresh_start()
{
    fake_reset();
}

// Does the string at p end with its terminator before end?
inline bool terminated_before(const char *p, const char *end)
{
    return p < end && memchr(p, 0, (size_t)(end - p)) != nullptr;
}

#endif
