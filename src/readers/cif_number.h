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
// `-`), is told by the classes of its bytes (short_decimals_bits) and read
// from one 8-byte word (short_decimal_value); read_decimal takes the
// classes from the text's word, the row-line reading from the byte masks
// of the line (byte_masks.h).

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

// The byte classes of the 8 bytes of a word that the short decimal looks
// at, as masks: the high bit of byte k (its other bits 0) for byte k being
// a digit ('0' to '9'), and a '.'. Byte by byte: no carry crosses a byte.
struct Word_classes {
    std::uint64_t digits;
    std::uint64_t points;
};
inline Word_classes word_classes(std::uint64_t t) {
    const std::uint64_t low7 = t & ~byte_highs;  // each byte below 0x80
    const std::uint64_t ascii = ~t & byte_highs;
    // At least '0' sets the high bit of low7 + 0x50; at most '9' leaves
    // that of low7 + 0x46 clear; only '.' leaves low7 ^ '.' zero.
    const std::uint64_t digits = (low7 + byte_ones * 0x50) & ~(low7 + byte_ones * 0x46) & ascii;
    const std::uint64_t points = ~((low7 ^ (byte_ones * '.')) + byte_ones * 0x7f) & ascii;
    return {digits, points};
}

// The one rule of the short decimal, for `count` texts at once, on masks
// with one bit for each byte of the texts after their optional `-` (in
// whatever layout: in_text[k] holds the bits of the size[k] bytes of text
// k, 1 to 8; the texts' bits apart), the bits of their digits ('0' to '9')
// and of their points ('.'), the bits outside the texts any: each text is
// digits with at most one point, and at least one digit. A text of more
// than 8 bytes fails it, whatever its in_text holds.
template <std::size_t count>
inline bool short_decimals_bits(std::uint64_t digits, std::uint64_t points,
                                const std::uint64_t (&in_text)[count],
                                const std::size_t (&size)[count]) {
    std::uint64_t all = 0;
    bool each = true;
    // Without branches: the row-line reading tells three in a row.
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t text_points = points & in_text[k];
        all |= in_text[k];
        each = each & (size[k] - 1 < 8) & ((text_points & (text_points - 1)) == 0) &
               ((digits & in_text[k]) != 0);
    }
    return each & (((digits | points) & all) == all);
}

// The rule for one text.
inline bool short_decimal_bits(std::uint64_t digits, std::uint64_t points, std::uint64_t in_text,
                               std::size_t size) {
    const std::uint64_t texts[1] = {in_text};
    const std::size_t sizes[1] = {size};
    return short_decimals_bits(digits, points, texts, sizes);
}

// The high bits of a word's `size` low bytes (1 to 8), as word_classes
// marks its bytes.
inline std::uint64_t word_text_bits(std::size_t size) {
    return byte_highs >> (56 - 8 * ((size - 1) & 7));
}

// The rule from the classes (word_classes) of the word whose low `size`
// bytes are the text after an optional `-` (the bytes above them any).
inline bool short_decimal_classes(const Word_classes& classes, std::size_t size) {
    return short_decimal_bits(classes.digits, classes.points, word_text_bits(size), size);
}

// Where the point of a text that short_decimal_classes takes with
// `classes` stands (its byte from 0), or `size` when it has none.
inline std::size_t short_decimal_point(const Word_classes& classes, std::size_t size) {
    const std::uint64_t points = classes.points & word_text_bits(size);
    return points != 0 ? static_cast<std::size_t>(__builtin_ctzll(points)) / 8 : size;
}

// The value of a short decimal, the `size` low bytes of `t` (the bytes
// above them any) that the rule takes, its point at byte `point` (`size`
// for none): its digits form an integer below 2^27 and 10^decimals is
// exact, so one division rounds once, to the correctly rounded value.
inline double short_decimal_value(std::uint64_t t, std::size_t size, std::size_t point,
                                  bool negative) {
    const std::uint64_t in_text = ~std::uint64_t{0} >> (64 - 8 * size);
    t &= in_text;
    std::uint64_t digits = t;
    std::size_t count = size;
    std::size_t decimals = 0;
    if (point < size) {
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
    const double magnitude =
        static_cast<double>(static_cast<std::uint32_t>(digits)) / powers_of_ten[decimals];
    // No branch on the sign, which differs from row to row.
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits ^= static_cast<std::uint64_t>(negative) << 63;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline bool read_decimal(std::string_view text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t size = text.size() - negative;
    if (size - 1 < 8) {
        std::uint64_t t = 0;
        std::memcpy(&t, text.data() + negative, size);
        const Word_classes classes = word_classes(t);
        if (short_decimal_classes(classes, size)) {
            value = short_decimal_value(t, size, short_decimal_point(classes, size), negative);
            return true;
        }
    }
    return read_decimal_text(text, value);
}

// The 8-byte word whose low bytes are those from p on, of a line that
// ends at line_end and has at least 8 bytes: loaded from the line, which
// has the bytes around them. 0 when p is the line's end.
inline std::uint64_t word_in_line(const char* line_end, const char* p) {
    std::uint64_t t = 0;
    if (line_end - p >= 8) {
        std::memcpy(&t, p, 8);
    } else if (p < line_end) {
        std::memcpy(&t, line_end - 8, 8);
        t >>= 8 * static_cast<unsigned>(8 - (line_end - p));
    }
    return t;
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
