#ifndef RINGCONF_READERS_CIF_NUMBER_H
#define RINGCONF_READERS_CIF_NUMBER_H

// Reading the numbers of CIF values: the one decimal reader and the one
// integer reader that every path of the mmCIF reader calls.
//
// read_decimal takes an optional sign, a decimal with optional exponent and
// an optional standard uncertainty in parentheses, "12.5(3)"; infinities,
// NaN and values out of range do not count. Its value is the correctly
// rounded value of the text. read_integer takes an optional sign and
// digits that fit an int. Both leave `value` untouched when they return
// false.
//
// The common decimal, "-16.074" (at most eight bytes after an optional
// `-`), is read from one 8-byte word: read_decimal_in_line loads that word
// from a line that has the bytes around the text, read_decimal copies it;
// is_decimal_in_line tells whether a text reads, without its value.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cif_number {

bool read_decimal_text(std::string_view text, double& value);  // any text, no fast form
bool read_integer_text(std::string_view text, int& value);     // any text, no fast form

constexpr double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

constexpr std::uint64_t byte_ones = 0x0101010101010101;
constexpr std::uint64_t byte_highs = 0x8080808080808080;
constexpr std::uint64_t byte_zeros = 0x3030303030303030;  // '0' in every byte

// The high bit of each '.' byte of `t` (and maybe of a '/' right after
// one, which no decimal holds); the lowest one flagged is the first point.
inline std::uint64_t point_bytes(std::uint64_t t) {
    const std::uint64_t x = t ^ (byte_ones * '.');
    return (x - byte_ones) & ~x & byte_highs;
}

// The one rule of the short decimal, for the `size` bytes (1 to 8) of
// `t`, the bytes above them 0, the text after an optional `-`, with
// `points` = point_bytes(t) (the zero bytes past the text flag none): they
// are digits with at most one point, and at least one digit.
inline bool short_decimal_shape(std::uint64_t t, std::size_t size, std::uint64_t points) {
    if ((points & (points - 1)) != 0 || (size == 1 && points != 0)) return false;
    // The point and the bytes past the text as '0' ('.' + 2), then all
    // digits.
    const std::uint64_t in_text = ~std::uint64_t{0} >> (64 - 8 * size);
    const std::uint64_t digits = (t + (points >> 6)) | (byte_zeros & ~in_text);
    return (((digits + byte_ones * 0x46) | (digits - byte_zeros)) & byte_highs) == 0;
}

// Whether the `size` bytes in the low bytes of `t` (the bytes above them
// any) are a short decimal. False for any other text (and any size but 1
// to 8), which the general reading takes.
inline bool is_short_decimal_word(std::uint64_t t, std::size_t size) {
    if (size - 1 >= 8) return false;
    t &= ~std::uint64_t{0} >> (64 - 8 * size);
    return short_decimal_shape(t, size, point_bytes(t));
}

// The digits of such a short decimal as an integer (below 2^27) and how
// many stand after the point; false, as is_short_decimal_word.
inline bool short_decimal_digits(std::uint64_t t, std::size_t size, std::uint32_t& digits_value,
                                 std::size_t& decimals) {
    if (size - 1 >= 8) return false;
    t &= ~std::uint64_t{0} >> (64 - 8 * size);
    const std::uint64_t points = point_bytes(t);
    if (!short_decimal_shape(t, size, points)) return false;
    std::uint64_t digits = t;
    std::size_t count = size;
    decimals = 0;
    if (points != 0) {
        const std::size_t point = static_cast<std::size_t>(__builtin_ctzll(points)) / 8;
        const std::uint64_t before = t & ((std::uint64_t{1} << (8 * point)) - 1);
        const std::uint64_t after = point == 7 ? 0 : t >> (8 * (point + 1));
        digits = before | (after << (8 * point));
        count = size - 1;
        decimals = size - 1 - point;
    }
    constexpr std::uint64_t zeros = byte_zeros;
    // Eight digit bytes, the first the most significant: leading '0's.
    digits <<= 8 * (8 - count);
    if (count < 8) digits |= zeros >> (8 * count);
    digits -= zeros;
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
              (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
             32;
    digits_value = static_cast<std::uint32_t>(digits);
    return true;
}

// The value of such a short decimal: its digits form an integer below
// 2^27 and 10^decimals is exact, so one division rounds once, to the
// correctly rounded value.
inline bool read_short_decimal_word(std::uint64_t t, std::size_t size, bool negative,
                                    double& value) {
    std::uint32_t digits;
    std::size_t decimals;
    if (!short_decimal_digits(t, size, digits, decimals)) return false;
    const double magnitude = static_cast<double>(digits) / powers_of_ten[decimals];
    // No branch on the sign, which differs from row to row.
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits ^= static_cast<std::uint64_t>(negative) << 63;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

inline bool read_decimal(std::string_view text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t size = text.size() - negative;
    if (size - 1 < 8) {
        std::uint64_t t = 0;
        std::memcpy(&t, text.data() + negative, size);
        if (read_short_decimal_word(t, size, negative, value)) return true;
    }
    return read_decimal_text(text, value);
}

// The 8-byte word that holds the text after an optional `-` of `text`,
// which lies in the line [line_begin, line_end) of at least 8 bytes: loaded
// from the line, which has the bytes around the text.
inline std::uint64_t word_in_line(const char* line_end, const char* p) {
    std::uint64_t t = 0;
    if (line_end - p >= 8) {
        std::memcpy(&t, p, 8);
    } else {
        std::memcpy(&t, line_end - 8, 8);
        t >>= 8 * static_cast<unsigned>(8 - (line_end - p));
    }
    return t;
}

// read_decimal of `text`, which lies in the line [line_begin, line_end).
inline bool read_decimal_in_line(const char* line_begin, const char* line_end,
                                 std::string_view text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const char* const p = text.data() + negative;
    const std::size_t size = text.size() - negative;
    if (size - 1 < 8 && line_end - line_begin >= 8 &&
        read_short_decimal_word(word_in_line(line_end, p), size, negative, value)) {
        return true;
    }
    return read_decimal_text(text, value);
}

// Whether read_decimal_in_line would read the text, without its value
// (the short form spares the division).
inline bool is_decimal_in_line(const char* line_begin, const char* line_end,
                               std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const char* const p = text.data() + negative;
    const std::size_t size = text.size() - negative;
    if (size - 1 < 8 && line_end - line_begin >= 8 &&
        is_short_decimal_word(word_in_line(line_end, p), size)) {
        return true;
    }
    double ignored;
    return read_decimal_text(text, ignored);
}

inline bool read_integer(std::string_view text, int& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const char* p = text.data() + negative;
    const char* const end = text.data() + text.size();
    if (p == end || end - p > 9) return read_integer_text(text, value);
    int read = 0;
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (d >= 10) return read_integer_text(text, value);
        read = read * 10 + static_cast<int>(d);
    }
    value = (read ^ -static_cast<int>(negative)) + static_cast<int>(negative);
    return true;
}

}  // namespace cif_number

#endif
