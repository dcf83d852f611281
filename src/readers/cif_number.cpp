/*
 * Parses a whole text with std::from_chars into a local and assigns the caller's value only once
 * nothing is left unread, as the fallback of the header's inline readers.
 */
#include "readers/cif_number.h"

#include <charconv>
#include <system_error>

namespace cif_number {

bool read_decimal_text(std::string_view text, double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    // from_chars takes a leading '-' but no '+', so the plus is skipped first.
    if (p != end && *p == '+') ++p;
    if (p == end) return false;
    double read = 0.0;
    const std::from_chars_result result = std::from_chars(p, end, read);
    if (result.ec != std::errc()) return false;
    // from_chars also takes "inf" and "nan", which start with a letter.
    const char first = *p == '-' && p + 1 != end ? p[1] : *p;
    if (!(first == '.' || (first >= '0' && first <= '9'))) return false;
    const char* q = result.ptr;
    if (q != end && *q == '(') {
        const char* d = q + 1;
        while (d != end && *d >= '0' && *d <= '9') ++d;
        // An unclosed "12.5(3" leaves q at the parenthesis, and the end test below rejects it.
        if (d != end && *d == ')') q = d + 1;
    }
    if (q != end) return false;
    value = read;
    return true;
}

bool read_integer_text(std::string_view text, int& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && *p == '+') ++p;
    if (p == end || *p == '+') return false;
    int read = 0;
    const std::from_chars_result result = std::from_chars(p, end, read);
    // "12.5" stops at the point, short of end, and fails.
    if (result.ec != std::errc() || result.ptr != end) return false;
    value = read;
    return true;
}

}  // namespace cif_number
