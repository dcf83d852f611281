#include "readers/number_parser.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "model/text.h"

namespace {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_space(const char* pos, const char* end) {
    while (pos != end && is_c_space(*pos)) ++pos;
    return pos;
}

// Powers of ten that are exact in a double.
const double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// strtod on [begin, end), which holds a complete decimal number.
double convert_with_strtod(const char* begin, const char* end) {
    const std::size_t n = static_cast<std::size_t>(end - begin);
    char small[64];
    if (n < sizeof small) {
        std::memcpy(small, begin, n);
        small[n] = '\0';
        return std::strtod(small, nullptr);
    }
    const std::string big(begin, end);
    return std::strtod(big.c_str(), nullptr);
}

// Stores a number read as a long into an int as the stream does: a value out
// of the int range gives the nearest limit and a failed read.
bool store_as_int(long as_long, int& value) {
    if (as_long < INT_MIN) {
        value = INT_MIN;
        return false;
    }
    if (as_long > INT_MAX) {
        value = INT_MAX;
        return false;
    }
    value = static_cast<int>(as_long);
    return true;
}

}  // namespace

bool extract_int(const char*& pos, const char* end, int& value) {
    pos = skip_space(pos, end);
    if (pos == end) return false;  // nothing to read: the target is not touched

    bool negative = false;
    if (*pos == '-' || *pos == '+') {
        negative = *pos == '-';
        ++pos;
    }

    // Common case: at most 18 digits, which cannot overflow a long. A
    // nineteenth digit is left to the general reader below.
    {
        const char* digits_end = pos;
        long magnitude = 0;
        while (digits_end != end && is_digit(*digits_end) && digits_end - pos < 18) {
            magnitude = magnitude * 10 + (*digits_end - '0');
            ++digits_end;
        }
        const std::ptrdiff_t count = digits_end - pos;
        if (count > 0 && count <= 18 && (digits_end == end || !is_digit(*digits_end))) {
            pos = digits_end;
            return store_as_int(negative ? -magnitude : magnitude, value);
        }
    }
    // Accumulate as the stream does, in the magnitude range of a long.
    const unsigned long limit =
        negative ? static_cast<unsigned long>(LONG_MAX) + 1UL : static_cast<unsigned long>(LONG_MAX);
    unsigned long magnitude = 0;
    bool any_digit = false;
    bool overflow = false;
    while (pos != end && is_digit(*pos)) {
        const unsigned long digit = static_cast<unsigned long>(*pos - '0');
        any_digit = true;
        if (!overflow) {
            if (magnitude > (limit - digit) / 10UL) {
                overflow = true;
            } else {
                magnitude = magnitude * 10UL + digit;
            }
        }
        ++pos;
    }
    if (!any_digit) {
        value = 0;
        return false;
    }
    long as_long;
    if (overflow) {
        as_long = negative ? LONG_MIN : LONG_MAX;
    } else if (negative) {
        as_long = magnitude == static_cast<unsigned long>(LONG_MAX) + 1UL
                      ? LONG_MIN
                      : -static_cast<long>(magnitude);
    } else {
        as_long = static_cast<long>(magnitude);
    }
    // An overflow left LONG_MIN or LONG_MAX, which no int holds.
    return store_as_int(as_long, value);
}

bool extract_double(const char*& pos, const char* end, double& value) {
    pos = skip_space(pos, end);
    if (pos == end) return false;  // nothing to read: the target is not touched

    const char* const start = pos;
    bool negative = false;
    if (*pos == '-' || *pos == '+') {
        negative = *pos == '-';
        ++pos;
    }

    // Common case, as in coordinate columns: digits, an optional point and
    // digits, at most 18 digits in all, no exponent. The mantissa is then
    // exact, and when it is at most 2^53 one division by an exact power of
    // ten gives the correctly rounded value, the one strtod gives.
    {
        const char* p = pos;
        std::uint64_t mantissa = 0;
        while (p != end && is_digit(*p)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
            if (p - pos > 18) break;
        }
        const std::ptrdiff_t integer_digits = p - pos;
        std::ptrdiff_t fraction = 0;
        if (integer_digits <= 18 && p != end && *p == '.') {
            ++p;
            const char* const fraction_start = p;
            while (p != end && is_digit(*p)) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
                ++p;
                if (integer_digits + (p - fraction_start) > 18) break;
            }
            fraction = p - fraction_start;
        }
        const std::ptrdiff_t digits = integer_digits + fraction;
        if (digits > 0 && digits <= 18 && mantissa <= (std::uint64_t{1} << 53) &&
            (p == end || (!is_digit(*p) && *p != 'e' && *p != 'E'))) {
            pos = p;
            const double magnitude =
                static_cast<double>(mantissa) / exact_powers_of_ten[fraction];
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }

    // The characters a stream accepts: digits with at most one decimal
    // point, then an exponent mark (only after a digit) with an optional
    // sign and digits. strtod converts them.
    bool any_mantissa_digit = false;
    bool seen_point = false;
    bool seen_exponent = false;
    bool any_exponent_digit = false;
    while (pos != end) {
        const char c = *pos;
        if (is_digit(c)) {
            if (seen_exponent) {
                any_exponent_digit = true;
            } else {
                any_mantissa_digit = true;
            }
            ++pos;
        } else if (c == '.' && !seen_point && !seen_exponent) {
            seen_point = true;
            ++pos;
        } else if ((c == 'e' || c == 'E') && !seen_exponent && any_mantissa_digit) {
            seen_exponent = true;
            ++pos;
            if (pos != end && (*pos == '+' || *pos == '-')) ++pos;
        } else {
            break;
        }
    }

    if (!any_mantissa_digit || (seen_exponent && !any_exponent_digit)) {
        value = 0.0;
        return false;
    }

    const double converted = convert_with_strtod(start, pos);
    if (converted == std::numeric_limits<double>::infinity()) {
        value = std::numeric_limits<double>::max();
        return false;
    }
    if (converted == -std::numeric_limits<double>::infinity()) {
        value = -std::numeric_limits<double>::max();
        return false;
    }
    value = converted;
    return true;
}
