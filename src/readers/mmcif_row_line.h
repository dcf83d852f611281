#ifndef RINGCONF_READERS_MMCIF_ROW_LINE_H
#define RINGCONF_READERS_MMCIF_ROW_LINE_H

// The pieces of reading a line of the `_atom_site` loop that holds one
// whole row, from the byte classes of the line (see byte_masks.h): where
// its values start, and each field's text and number (through cif_number).
// The mmCIF parser's row-line reading fills or passes over a row with them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "readers/byte_masks.h"
#include "readers/cif_number.h"
#include "readers/mmcif_row_interest.h"

namespace mmcif_row_line {

// What one pass over a line of at most 64 * max_line_words bytes finds, bit
// k of word k / 64 for byte k: which bytes are no blank, and which are a
// quote or `#` (which matter at a value's start); and whether any byte is
// `_` (tags and every keyword hold one). No bit past the line is set.
constexpr std::size_t max_line_words = 8;

struct Line_scan {
    std::uint64_t non_blank[max_line_words];
    std::uint64_t quote_or_hash[max_line_words];
    bool underscore;
};

// Bits at..at + 63 of a line's mask of `word_count` words (bit 0 for bit
// at); those past the words are 0.
inline std::uint64_t bits_from(const std::uint64_t* words, std::size_t word_count, std::size_t at) {
    const std::size_t w = at / 64;
    const unsigned shift = static_cast<unsigned>(at % 64);
    const std::uint64_t low = words[w] >> shift;
    if (shift == 0 || w + 1 >= word_count) return low;
    return low | (words[w + 1] << (64 - shift));
}

// The first bytes of a line's values (bit k of words[k / 64] for byte k),
// counted once, so that the start of any value is found without walking
// the ones before it; `bit_instructions`: with the processor's bit count
// and BMI2 (for code compiled for them), else portably.
template <bool bit_instructions>
class Value_starts {
public:
    Value_starts(const std::uint64_t* words_, std::size_t word_count_)
        : words(words_), word_count(word_count_) {
        std::size_t total = 0;
        for (std::size_t w = 0; w < word_count; ++w) {
            before[w] = total;
            if (bit_instructions) {
                total += static_cast<std::size_t>(__builtin_popcountll(words[w]));
            } else {
                counts[w] = byte_masks::byte_prefix_counts(words[w]);
                total += static_cast<std::size_t>(counts[w] >> 56);
            }
        }
        values = total;
    }
    // How many values the line holds.
    std::size_t count() const { return values; }
    // The value-start bits of the 64 bytes from byte `at` on (bit 0 for
    // byte at); none past the line.
    std::uint64_t from(std::size_t at) const { return bits_from(words, word_count, at); }
    // The first byte of value k (below count()).
    std::size_t start(std::size_t k) const {
        std::size_t w = 0;
        if (word_count > 1) {
            while (w + 1 < word_count && before[w + 1] <= k) ++w;
        }
        const unsigned in_word = static_cast<unsigned>(k - before[w]);
        return 64 * w + (bit_instructions
                             ? byte_masks::bmi2_select_bit(words[w], in_word)
                             : byte_masks::scalar_select_bit(words[w], counts[w], in_word));
    }

private:
    const std::uint64_t* words;
    std::size_t word_count;
    std::uint64_t counts[max_line_words];
    std::size_t before[max_line_words];
    std::size_t values;
};

// A block of `width` bytes (at most 64) to scan for the bytes from b[at]
// on, of the n bytes at b that may be read (at < n): where it starts, and
// how far b[at] lies into it (`shift`). Past the end of the n bytes it is
// read from their last `width`, the bytes before b[at] shifted out; when
// fewer than `width` may be read, it is a copy of them in `padded` (of 64
// bytes), with zeros after them.
inline const char* block_holding(const char* b, std::size_t n, std::size_t at, char* padded,
                                 std::size_t& shift, std::size_t width = 64) {
    if (n >= width) {
        const std::size_t from = at + width <= n ? at : n - width;
        shift = at - from;
        return b + from;
    }
    std::memcpy(padded, b, n);
    std::memset(padded + n, 0, 64 - n);
    shift = at;
    return padded;
}

// The fields of a row that fills one line, for fill_atom and passes_over:
// each value runs from its first byte to the next blank (`non_blank` has no
// bit set past the line's n bytes), found by the value starts. Whether a
// value is a short decimal is told from the decimal classes of a window of
// 32 bytes of the line (from the value's start, or from x's for the three
// coordinates), with the body `decimal_bytes` of the byte masks.
template <typename Starts, byte_masks::Decimal_masks (*decimal_bytes)(const char*)>
struct Line_row {
    const char* b;
    std::size_t n;
    std::size_t readable;  // the bytes from b that may be read, n or more
    const Line_scan* scan;
    std::size_t word_count;
    const std::uint16_t* field_column;  // no_column for a field the loop lacks
    const Starts* starts;

    static constexpr std::uint16_t no_column = 0xffff;

    std::size_t start(std::size_t f) const { return starts->start(field_column[f]); }
    // The value of field f as written, a null `?` or `.` included (the
    // field is in the loop).
    std::string_view value(std::size_t f) const {
        const std::size_t first = start(f);
        std::size_t w = first / 64;
        std::uint64_t rest = ~scan->non_blank[w] >> (first % 64);
        std::size_t size = 0;
        if (rest == 0) {
            size = 64 - first % 64;
            while (++w < word_count && scan->non_blank[w] == ~std::uint64_t{0}) size += 64;
            rest = w < word_count ? ~scan->non_blank[w] : 1;
        }
        // No bit past the line is set: the value ends within it.
        size += static_cast<std::size_t>(__builtin_ctzll(rest));
        return std::string_view(b + first, size);
    }
    // The text of field f: empty for a null or a field the loop lacks.
    std::string_view text(std::size_t f) const {
        if (field_column[f] == no_column) return std::string_view();
        const std::string_view written = value(f);
        if (written.size() == 1 && (written[0] == '?' || written[0] == '.')) {
            return std::string_view();
        }
        return written;
    }
    // Field f's value read as a decimal, as cif_number::read_decimal
    // reads its text (a null reads as no decimal).
    bool decimal(std::size_t f, double& value) const {
        if (field_column[f] == no_column) return false;
        return read_one(f, &value);
    }
    // Whether decimal(f) reads, without its value.
    bool is_decimal(std::size_t f) const {
        if (field_column[f] == no_column) return false;
        return read_one(f, nullptr);
    }
    // decimal() of fields f0, f1 and f2 into values[0..2] (each untouched
    // when it does not read), and whether all three read.
    bool decimals(std::size_t f0, std::size_t f1, std::size_t f2, double* values) const {
        Three_values three;
        if (three_in_window(f0, f1, f2, three)) {
            const Window& w = three.window;
            bool read = true;
            for (unsigned k = 0; k < 3; ++k) {
                const Text_bits text = text_bits(w, three.at[k], three.length[k]);
                if (cif_number::short_decimal_bits(w.digit, w.point, text.bits, text.size)) {
                    values[k] = short_value(three.first + three.at[k], text, w);
                } else if (!read_decimal_text(three.first + three.at[k], three.length[k],
                                              values[k])) {
                    read = false;
                }
            }
            return read;
        }
        const bool x = decimal(f0, values[0]);
        const bool y = decimal(f1, values[1]);
        const bool z = decimal(f2, values[2]);
        return x && y && z;
    }
    // Whether fields f0, f1 and f2 all read as decimals (is_decimal of
    // each), as decimals() without the values.
    bool are_decimals(std::size_t f0, std::size_t f1, std::size_t f2) const {
        Three_values three;
        if (three_in_window(f0, f1, f2, three)) {
            const Texts texts = texts_of(three);
            const Window& w = three.window;
            // The common case told at once; the others each by the full
            // reading.
            if (cif_number::short_decimals_bits(w.digit, w.point, texts.bits, texts.sizes)) {
                return true;
            }
            double ignored;
            for (unsigned k = 0; k < 3; ++k) {
                if (!cif_number::short_decimal_bits(w.digit, w.point, texts.bits[k],
                                                    texts.sizes[k]) &&
                    !read_decimal_text(three.first + three.at[k], three.length[k], ignored)) {
                    return false;
                }
            }
            return true;
        }
        return is_decimal(f0) && is_decimal(f1) && is_decimal(f2);
    }
    // Whether the interest wants the row by the text of field f; a text
    // of up to eight bytes followed by readable bytes is looked up as one
    // word.
    bool wanted_by(const Mmcif_row_interest& interest, std::size_t f) const {
        const std::string_view name = text(f);
        if (!name.empty() && name.size() <= 8 && name.data() + 8 <= b + readable) {
            std::uint64_t word;
            std::memcpy(&word, name.data(), 8);
            return interest.wanted_in_word(name, word);
        }
        return interest.wanted_name_of_row(name);
    }
    bool integer(std::size_t f, int& value) const {
        return cif_number::read_integer(text(f), value);
    }

private:
    // The decimal classes of the 32 bytes of the line from byte `from` on
    // (bit k for byte from + k): digits, points, minus signs; 0 past the
    // bytes that may be read.
    static constexpr std::size_t window_bytes = 32;
    struct Window {
        std::uint32_t digit;
        std::uint32_t point;
        std::uint32_t minus;
    };
    Window window_at(std::size_t from) const {
        char padded[64];
        std::size_t shift;
        const byte_masks::Decimal_masks m =
            decimal_bytes(block_holding(b, readable, from, padded, shift, window_bytes));
        return {m.digit >> shift, m.point >> shift, m.minus >> shift};
    }
    // The text of a value of `length` bytes from bit `in` of a window on,
    // after its optional `-`: its bits in the window, its size, whether the
    // `-` is there. The value lies within the window when it is no longer
    // than 8 bytes after its sign; a longer one is no short decimal (the
    // rule tells it by its size), whatever its bits.
    struct Text_bits {
        std::uint64_t bits;
        std::size_t size;
        bool negative;
    };
    static Text_bits text_bits(const Window& w, unsigned in, std::size_t length) {
        const bool negative = ((w.minus >> in) & 1) != 0;
        const std::size_t size = length - negative;
        const std::uint64_t ones = (std::uint64_t{1} << (size & 63)) - 1;
        return {ones << (in + negative), size, negative};
    }
    // The value of a short decimal (one the rule takes) whose value starts
    // at byte `first` of the line, of window `w`.
    double short_value(std::size_t first, const Text_bits& text, const Window& w) const {
        const std::uint64_t points = w.point & text.bits;
        const std::size_t in = static_cast<std::size_t>(__builtin_ctzll(text.bits));
        const std::size_t point =
            points != 0 ? static_cast<std::size_t>(__builtin_ctzll(points)) - in : text.size;
        const std::size_t at = first + text.negative;
        return cif_number::short_decimal_value(word_at(at, text.size), text.size, point,
                                               text.negative);
    }
    bool read_decimal_text(std::size_t first, std::size_t length, double& value) const {
        return cif_number::read_decimal_text(std::string_view(b + first, length), value);
    }
    // decimal(f) and is_decimal(f) from a window from the value's start.
    bool read_one(std::size_t f, double* out) const {
        const std::string_view written = value(f);
        const std::size_t first = static_cast<std::size_t>(written.data() - b);
        const Window w = window_at(first);
        const Text_bits text = text_bits(w, 0, written.size());
        if (cif_number::short_decimal_bits(w.digit, w.point, text.bits, text.size)) {
            if (out != nullptr) *out = short_value(first, text, w);
            return true;
        }
        double ignored;
        return cif_number::read_decimal_text(written, out != nullptr ? *out : ignored);
    }
    // Three values in one window of the line: it starts at byte `first`,
    // where the first value starts; value k starts at bit at[k] of it and
    // has length[k] bytes.
    struct Three_values {
        Window window;
        std::size_t first;
        unsigned at[3];
        std::size_t length[3];
    };
    // The texts of three values, as the rule takes them.
    struct Texts {
        std::uint64_t bits[3];
        std::size_t sizes[3];
    };
    static Texts texts_of(const Three_values& three) {
        Texts texts;
        for (unsigned k = 0; k < 3; ++k) {
            const Text_bits text = text_bits(three.window, three.at[k], three.length[k]);
            texts.bits[k] = text.bits;
            texts.sizes[k] = text.size;
        }
        return texts;
    }
    // Whether fields f0, f1 and f2 are consecutive columns whose values
    // end within the window from f0's start: then `three` holds them.
    bool three_in_window(std::size_t f0, std::size_t f1, std::size_t f2,
                         Three_values& three) const {
        // No column follows a field the loop lacks (no_column is the
        // largest).
        const unsigned c = field_column[f0];
        if (field_column[f1] != c + 1 || field_column[f2] != c + 2) return false;
        const std::size_t first = starts->start(c);
        const std::uint64_t after_first = starts->from(first) & ~std::uint64_t{1};
        const std::uint64_t after_second = after_first & (after_first - 1);
        if (after_second == 0) return false;
        const std::uint64_t blanks = ~bits_from(scan->non_blank, word_count, first) &
                                     ((std::uint64_t{1} << window_bytes) - 1);
        const unsigned second = static_cast<unsigned>(__builtin_ctzll(after_first));
        const unsigned third = static_cast<unsigned>(__builtin_ctzll(after_second));
        if ((blanks >> third) == 0) return false;
        // A blank comes before each later start: the first two values end
        // within the window too.
        const auto size_at = [&](unsigned at) {
            return static_cast<std::size_t>(__builtin_ctzll(blanks >> at));
        };
        three.window = window_at(first);
        three.first = first;
        three.at[0] = 0;
        three.at[1] = second;
        three.at[2] = third;
        three.length[0] = size_at(0);
        three.length[1] = size_at(second);
        three.length[2] = size_at(third);
        return true;
    }
    // The word whose low bytes are the line's from `at` on (at most
    // `size` of them, the rest any).
    std::uint64_t word_at(std::size_t at, std::size_t size) const {
        if (at + 8 <= readable) {
            std::uint64_t t;
            std::memcpy(&t, b + at, 8);
            return t;
        }
        if (n >= 8) return cif_number::word_in_line(b + n, b + at);
        std::uint64_t t = 0;
        std::memcpy(&t, b + at, size < 8 ? size : 8);
        return t;
    }
};

}  // namespace mmcif_row_line

#endif
