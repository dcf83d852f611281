/*
 * Trims whitespace by moving indexes in from the ends and cutting once; strip runs rstrip first,
 * so lstrip's erase has fewer characters to shift.
 */
#include "pdb/helper_functions.h"

std::string lstrip(std::string s) {
    std::string::size_type i = 0;
    while (i < s.size() && is_c_space(s[i])) ++i;
    s.erase(0, i);
    return s;
}

std::string rstrip(std::string s) {
    std::string::size_type n = s.size();
    while (n > 0 && is_c_space(s[n - 1])) --n;
    s.erase(n);
    return s;
}

std::string strip(std::string s) { return lstrip(rstrip(std::move(s))); }

std::string_view strip_view(std::string_view s) {
    std::string_view::size_type b = 0;
    std::string_view::size_type e = s.size();
    while (b < e && is_c_space(s[b])) ++b;
    while (e > b && is_c_space(s[e - 1])) --e;
    // All-whitespace input leaves b equal to e, giving an empty view.
    return s.substr(b, e - b);
}
