// Test names for parameter rows, made from each row's description so that
// a failure can be found by name and the names stay the same from build
// to build.
#ifndef VXM_TEST_ROW_NAMES_H
#define VXM_TEST_ROW_NAMES_H

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

enum { row_name_max = 64 };

// The description with every run of bytes other than letters, digits and
// underscores as one underscore, cut to row_name_max.
inline std::string row_name_of(const char *what)
{
    std::string r;
    for (const char *p = what ? what : ""; *p != 0 && r.size() < row_name_max; ++p) {
        char c = *p;
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (kept)
            r += c;
        else if (!r.empty() && r.back() != '_')
            r += '_';
    }
    while (!r.empty() && r.back() == '_')
        r.pop_back();
    return r;
}

// The name generator of a table: the row's description, with the row's
// index behind it only where another row of the table comes to the same
// name. A row without a description is named so that it stands out.
template <class row, size_t n>
struct row_names {
    const row (&rows)[n];

    std::string operator()(const ::testing::TestParamInfo<row> &info) const
    {
        std::string name = row_name_of(rows[info.index].what);
        if (name.empty())
            return "undescribed_" + std::to_string(info.index);
        for (size_t i = 0; i < n; ++i)
            if (i != info.index && row_name_of(rows[i].what) == name)
                return name + "_" + std::to_string(info.index);
        return name;
    }
};

template <class row, size_t n>
row_names<row, n> named(const row (&rows)[n])
{
    return row_names<row, n>{rows};
}

#endif
