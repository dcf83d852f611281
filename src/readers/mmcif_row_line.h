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

// The fields of a row that fills one line, for fill_atom and passes_over:
// each value runs from its first byte to the next blank (`non_blank` has no
// bit set past the line's n bytes), found by the value starts.
template <typename Starts>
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
        const Decimal_shape shape = decimal_shape(f);
        if (shape.short_form) {
            value = cif_number::short_decimal_value(shape.word, shape.size, shape.classes,
                                                    shape.negative);
            return true;
        }
        return cif_number::read_decimal_text(shape.written, value);
    }
    // Whether decimal(f) reads, without its value.
    bool is_decimal(std::size_t f) const {
        if (field_column[f] == no_column) return false;
        return is_decimal_text(decimal_shape(f));
    }
    // Whether fields f0, f1 and f2 all read as decimals (is_decimal of
    // each): when they are consecutive columns whose values lie within 64
    // bytes, the value starts and ends of all three come from one window of
    // the line's masks, from the first one's start on.
    bool are_decimals(std::size_t f0, std::size_t f1, std::size_t f2) const {
        const std::uint16_t c = field_column[f0];
        if (c != no_column && field_column[f1] == c + 1 && field_column[f2] == c + 2) {
            const std::size_t first = starts->start(c);
            const std::uint64_t after_first = starts->from(first) & ~std::uint64_t{1};
            const std::uint64_t after_second = after_first & (after_first - 1);
            const std::uint64_t blanks = ~bits_from(scan->non_blank, word_count, first);
            if (after_second != 0) {
                const unsigned second = static_cast<unsigned>(__builtin_ctzll(after_first));
                const unsigned third = static_cast<unsigned>(__builtin_ctzll(after_second));
                const std::uint64_t third_end = blanks >> third;
                if (third_end != 0) {
                    // A blank comes before each later start: the first two
                    // values end within the window.
                    const auto size_at = [&](unsigned at) {
                        return static_cast<std::size_t>(__builtin_ctzll(blanks >> at));
                    };
                    return is_decimal_text(shape_at(first, size_at(0))) &&
                           is_decimal_text(shape_at(first + second, size_at(second))) &&
                           is_decimal_text(shape_at(first + third, size_at(third)));
                }
            }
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
    // Field f's value as written, and whether it is a short decimal: then
    // the text after its optional `-` is the `size` low bytes of `word`,
    // with those classes.
    struct Decimal_shape {
        std::string_view written;
        bool short_form;
        bool negative;
        std::uint64_t word;
        std::size_t size;
        cif_number::Word_classes classes;
    };
    Decimal_shape decimal_shape(std::size_t f) const {
        const std::string_view written = value(f);
        return shape_at(static_cast<std::size_t>(written.data() - b), written.size());
    }
    // The shape of the value of `length` bytes that starts at byte first.
    Decimal_shape shape_at(std::size_t first, std::size_t length) const {
        const std::string_view written(b + first, length);
        const bool negative = b[first] == '-';
        const std::size_t at = first + negative;
        const std::size_t size = written.size() - negative;
        const std::uint64_t t = word_at(at, size);
        const cif_number::Word_classes classes = cif_number::word_classes(t);
        // A null is no short decimal: as written, it reads as none.
        return {written, cif_number::short_decimal_classes(classes, size), negative, t, size,
                classes};
    }
    static bool is_decimal_text(const Decimal_shape& shape) {
        double ignored;
        return shape.short_form || cif_number::read_decimal_text(shape.written, ignored);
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
