#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

// Numbers as the stored files (histories, journals, queue files) and the kernel's files write
// them: a point before the fraction, whatever the user's locale. std::strtod follows
// LC_NUMERIC, which Qt sets from the user's locale when the application starts: under
// de_DE.UTF-8 it reads "47.86" as 47 and stops at the point.
namespace cnumber {

// The finite number that starts at first (after blanks and one '+'), read up to last; *end
// (when given) is where it stops. None when no number starts there, or it is infinite or NaN.
inline std::optional<double> parse(const char *first, const char *last, const char **end = nullptr)
{
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-')
        ++first;
    double value = 0;
    const std::from_chars_result read = std::from_chars(first, last, value);
    if (read.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    if (end)
        *end = read.ptr;
    return value;
}

} // namespace cnumber
