#ifndef RINGCONF_MODEL_TEXT_H
#define RINGCONF_MODEL_TEXT_H

#include <string_view>

// Whitespace is the classic C locale's set: blank, \t, \n, \v, \f, \r.
constexpr bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// s without leading and trailing whitespace; inner whitespace stays. A view
// into the caller's characters (no copy).
inline std::string_view strip_view(std::string_view s) {
    std::string_view::size_type b = 0;
    std::string_view::size_type e = s.size();
    while (b < e && is_c_space(s[b])) ++b;
    while (e > b && is_c_space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

#endif
