// Test names for parameter rows, made from each row's data (or, for a
// row that is a case in words, its description) so that a failure can be
// found by name, the names stay the same from build to build, and a row
// edited renames itself.
#ifndef VXM_TEST_ROW_NAMES_H
#define VXM_TEST_ROW_NAMES_H

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

enum { row_name_max = 80, row_name_tail = 32 };

// The word for a byte that is neither a letter nor a digit.
inline std::string byte_word(unsigned char c)
{
    static const char *const words[][2] = {
        {" ", "sp"},     {"\t", "tab"},    {"\n", "lf"},    {"\r", "cr"},    {"\v", "vt"},
        {"\f", "ff"},    {"\x1a", "ctrlz"}, {"*", "star"},  {".", "dot"},    {"?", "q"},
        {"\\", "bs"},    {"/", "sl"},      {":", "colon"},  {";", "semi"},   {"\"", "quote"},
        {"-", "minus"},  {"$", "dollar"},  {"!", "bang"},   {"~", "tilde"},  {"+", "plus"},
        {"=", "eq"},     {",", "comma"},   {"<", "lt"},     {">", "gt"},     {"|", "bar"},
        {"@", "at"},     {"#", "hash"},    {"%", "pct"},    {"&", "amp"},    {"'", "apos"},
        {"(", "lp"},     {")", "rp"},      {"[", "lb"},     {"]", "rb"},     {"{", "lc"},
        {"}", "rc"},     {"^", "caret"},   {"_", "us"},     {"`", "grave"},
    };
    if (c == 0)
        return "nul";
    for (const auto &w : words)
        if ((unsigned char)w[0][0] == c)
            return w[1];
    static const char hex[] = "0123456789abcdef";
    return std::string("x") + hex[c >> 4] + hex[c & 15];
}

inline bool is_name_byte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Bytes spelled as a name: runs of letters and digits as they are, every
// other byte as its word (sp, lf, dot, star, bs, ...) or xNN, the
// full-width space as fwsp, a byte repeated more than three times as its
// spelling and the count (X130, sp65536), parts joined by underscores;
// "empty" for none.
inline std::string spelled(const std::string &bytes)
{
    std::string r;
    size_t i = 0;
    auto unit_at = [&](size_t at) -> size_t {   // bytes of the unit at at
        return (at + 1 < bytes.size() && (unsigned char)bytes[at] == 0x81 && bytes[at + 1] == 0x40)
                   ? 2
                   : 1;
    };
    auto repeats_at = [&](size_t at) -> size_t {   // units alike from at on
        size_t u = unit_at(at), n = 1;
        while (at + (n + 1) * u <= bytes.size() && unit_at(at + n * u) == u &&
               bytes.compare(at + n * u, u, bytes, at, u) == 0)
            ++n;
        return n;
    };
    auto word_at = [&](size_t at) -> std::string {
        if (unit_at(at) == 2)
            return "fwsp";
        unsigned char c = bytes[at];
        return is_name_byte(c) ? std::string(1, (char)c) : byte_word(c);
    };
    while (i < bytes.size()) {
        if (!r.empty())
            r += '_';
        size_t n = repeats_at(i), u = unit_at(i);
        if (n > 3) {
            r += word_at(i) + std::to_string(n);
            i += n * u;
        } else if (is_name_byte(bytes[i])) {
            while (i < bytes.size() && is_name_byte(bytes[i]) && repeats_at(i) <= 3)
                r += bytes[i++];
        } else {
            r += word_at(i);
            i += u;
        }
    }
    return r.empty() ? "empty" : r;
}

// Each string spelled, in order; "none" for no string.
inline std::string spelled(const std::vector<std::string> &strings)
{
    std::string r;
    for (const std::string &s : strings)
        r += (r.empty() ? "" : "_") + spelled(s);
    return r.empty() ? "none" : r;
}

inline std::string spelled(std::initializer_list<const char *> strings)
{
    return spelled(std::vector<std::string>(strings.begin(), strings.end()));
}

inline std::string spelled(const char *bytes)
{
    return spelled(std::string(bytes ? bytes : ""));
}

// The text with every run of bytes other than letters, digits and
// underscores as one underscore. A name longer than row_name_max keeps
// its start and its last parts, "etc" between them.
inline std::string row_name_of(const std::string &text)
{
    std::string r;
    for (unsigned char c : text) {
        if (is_name_byte(c))
            r += (char)c;
        else if (!r.empty() && r.back() != '_')
            r += '_';
    }
    while (!r.empty() && r.back() == '_')
        r.pop_back();
    if (r.size() <= row_name_max)
        return r;
    size_t tail = r.find('_', r.size() - row_name_tail);
    size_t head = r.rfind('_', row_name_max - row_name_tail - 5);
    if (tail == std::string::npos || head == std::string::npos || head == 0)
        return r.substr(0, row_name_max);
    return r.substr(0, head) + "_etc" + r.substr(tail);
}

// The name generator of a table: what name_of says of the row, with the
// row's index behind it only where another row of the table comes to the
// same name. A row without a name is named so that it stands out.
template <class row, size_t n>
struct row_names {
    const row (&rows)[n];
    std::string (*name_of)(const row &);

    std::string operator()(const ::testing::TestParamInfo<row> &info) const
    {
        std::string name = row_name_of(name_of(rows[info.index]));
        if (name.empty())
            return "undescribed_" + std::to_string(info.index);
        for (size_t i = 0; i < n; ++i)
            if (i != info.index && row_name_of(name_of(rows[i])) == name)
                return name + "_" + std::to_string(info.index);
        return name;
    }
};

// Rows named by name_of, which spells their fields.
template <class row, size_t n, class spelling>
row_names<row, n> named(const row (&rows)[n], spelling name_of)
{
    return row_names<row, n>{rows, name_of};
}

// Rows that are cases in words, named by their what.
template <class row>
std::string described(const row &r)
{
    return r.what ? r.what : "";
}

template <class row, size_t n>
row_names<row, n> named(const row (&rows)[n])
{
    return row_names<row, n>{rows, described<row>};
}

#endif
