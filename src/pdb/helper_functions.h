#ifndef RINGCONF_PDB_HELPER_FUNCTIONS_H
#define RINGCONF_PDB_HELPER_FUNCTIONS_H

#include <string>
#include <string_view>

// Whitespace is the classic C locale's set: blank, \t, \n, \v, \f, \r.
inline bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// s without its leading run of whitespace.
std::string lstrip(std::string s);
// s without its trailing run of whitespace.
std::string rstrip(std::string s);
// s without leading and trailing whitespace; inner whitespace stays.
std::string strip(std::string s);
// The same trim, as a view into the caller's characters (no copy).
std::string_view strip_view(std::string_view s);

#endif
