// The row-line reading of the `_atom_site` loop: a line that holds one
// whole row of plain values, told and read from its bytes' classes (see
// mmcif_row_line.h), line by line or straight from the bytes read ahead.

#include "readers/mmcif_row_line_reader.h"

#include "readers/byte_masks.h"
#include "readers/mmcif_atom_fill.h"
#include "readers/mmcif_line_masks.h"
#include "readers/mmcif_row_line.h"

namespace {

using namespace mmcif_field;

using mmcif_line_masks::line_word_masks;
using mmcif_line_masks::non_blank_word;
using mmcif_line_masks::portable_scan;
using mmcif_row_line::Line_row;
using mmcif_row_line::Line_scan;
using mmcif_row_line::max_line_words;
using mmcif_row_line::Value_starts;

// The field whose name a row interest looks at.
inline Field name_field(const Mmcif_row_interest& interest) {
    return interest.by_atom_name() ? f_atom_name
                                   : f_residue_name;
}

void scan_line(const char* b, std::size_t n, Line_scan& scan) {
    const bool portable = portable_scan();
    const std::size_t word_count = (n + 63) / 64;
    std::uint64_t underscore = 0;
    for (std::size_t w = 0; w < word_count; ++w) {
        const byte_masks::Masks m = line_word_masks(b, n, w, portable);
        scan.non_blank[w] = non_blank_word(m, n, w);
        scan.quote_or_hash[w] = m.special;
        underscore |= m.underscore;
    }
    if (n == 0) scan.non_blank[0] = scan.quote_or_hash[0] = 0;
    scan.underscore = underscore != 0;
}

// The trailing zeros of `bits`, 64 for none.
inline std::size_t trailing_zeros_or_64(std::uint64_t bits) {
    return bits == 0 ? 64 : static_cast<std::size_t>(__builtin_ctzll(bits));
}

// What reading rows straight from the bytes read ahead needs of the 64
// bytes at p, all readable: bit k for byte k being a newline; no blank
// (a newline counts as one); a quote or `#`; `_`.
struct Block_classes {
    std::uint64_t newline;
    std::uint64_t non_blank;
    std::uint64_t quote_or_hash;
    std::uint64_t underscore;
};

template <byte_masks::Masks (*scan)(const char*)>
__attribute__((always_inline)) inline Block_classes block_classes(const char* p) {
    const byte_masks::Masks m = scan(p);
    return {m.newline, ~(m.blank | m.newline), m.special, m.underscore};
}

}  // namespace

Mmcif_row_line_reader::Mmcif_row_line_reader(bool wide_scan_)
    : wide_scan(wide_scan_ && processor_has_wide_scan()) {}

bool Mmcif_row_line_reader::processor_has_wide_scan() {
#if RINGCONF_WIDE_ROW_SCAN
    return byte_masks::chosen_body() == byte_masks::Body::avx2 &&
           __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

template <byte_masks::Masks (*scan)(const char*),
          byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
inline Mmcif_row_line_reader::Row_lines Mmcif_row_line_reader::read_with(
    std::string_view bytes, std::uint64_t line_number, Mmcif_atom& atom) {
    const char* p = bytes.data();
    const char* const bytes_end = p + bytes.size();
    // The lines taken, after line `line_number`.
    std::uint64_t lines = 0;
    const auto stop_at = [&](Row_lines::Stop stop) {
        return Row_lines{static_cast<std::size_t>(p - bytes.data()), lines, stop};
    };
    for (;;) {
        // The line at p, from its first 128 bytes: a line whose bytes
        // would run past the bytes given waits for more. One of 128 bytes
        // or more is left to the line by line reading, as is one that the
        // row-line reading turns down.
        if (static_cast<std::size_t>(bytes_end - p) < 128) {
            return stop_at(Row_lines::Stop::bytes_used);
        }
        // Both blocks: whether a line ends in the first or the second
        // differs from row to row, which a branch would guess wrong.
        const Block_classes first = block_classes<scan>(p);
        const Block_classes second = block_classes<scan>(p + 64);
        if ((first.newline | second.newline) == 0) return stop_at(Row_lines::Stop::line_refused);
        const std::size_t length = first.newline != 0 ? trailing_zeros_or_64(first.newline)
                                                      : 64 + trailing_zeros_or_64(second.newline);
        // As give_line drops a carriage return at the end (a blank).
        const std::size_t n = length > 0 && p[length - 1] == '\r' ? length - 1 : length;
        if (n == 0 || p[0] == ';') return stop_at(Row_lines::Stop::line_refused);
        const std::uint64_t all = ~std::uint64_t{0};
        const std::uint64_t keep[2] = {n >= 64 ? all : (std::uint64_t{1} << n) - 1,
                                       n >= 64 ? (std::uint64_t{1} << (n - 64)) - 1 : 0};
        Line_scan scan_of_line;
        scan_of_line.non_blank[0] = first.non_blank & keep[0];
        scan_of_line.non_blank[1] = second.non_blank & keep[1];
        scan_of_line.quote_or_hash[0] = first.quote_or_hash & keep[0];
        scan_of_line.quote_or_hash[1] = second.quote_or_hash & keep[1];
        scan_of_line.underscore = ((first.underscore & keep[0]) | (second.underscore & keep[1])) != 0;
        const Taken taken = classify<decimal_bytes, bit_instructions>(
            p, n, static_cast<std::size_t>(bytes_end - p), scan_of_line, line_number + lines + 1,
            atom);
        if (taken == Taken::no) return stop_at(Row_lines::Stop::line_refused);
        ++lines;
        p += length + 1;
        if (taken == Taken::row) {
            note.note_of(atom);
            return stop_at(Row_lines::Stop::row);
        }
    }
}

#if RINGCONF_WIDE_ROW_SCAN
__attribute__((target("avx2,popcnt,bmi,bmi2"), flatten)) Mmcif_row_line_reader::Row_lines
Mmcif_row_line_reader::read_widely(std::string_view bytes, std::uint64_t line_number,
                                   Mmcif_atom& atom) {
    return read_with<byte_masks::avx2_masks, byte_masks::avx2_decimal_masks, true>(
        bytes, line_number, atom);
}
#endif

Mmcif_row_line_reader::Row_lines Mmcif_row_line_reader::read_narrowly(std::string_view bytes,
                                                                     std::uint64_t line_number,
                                                                     Mmcif_atom& atom) {
    if (portable_scan()) {
        return read_with<byte_masks::scalar_masks, byte_masks::scalar_decimal_masks, false>(
            bytes, line_number, atom);
    }
    return read_with<byte_masks::sse2_masks, byte_masks::sse2_decimal_masks, false>(
        bytes, line_number, atom);
}

Mmcif_row_line_reader::Taken Mmcif_row_line_reader::take_line(std::string_view line,
                                                             std::uint64_t number,
                                                             Mmcif_atom& atom) {
    const char* const b = line.data();
    const std::size_t n = line.size();
    if (n == 0 || n > 64 * max_line_words || b[0] == ';') return Taken::no;
    Line_scan scan;
    scan_line(b, n, scan);
    return portable_scan()
               ? classify<byte_masks::scalar_decimal_masks, false>(b, n, n, scan, number, atom)
               : classify<byte_masks::sse2_decimal_masks, false>(b, n, n, scan, number, atom);
}

template <byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
Mmcif_row_line_reader::Taken Mmcif_row_line_reader::classify(
    const char* b, std::size_t n, std::size_t readable, const Line_scan& scan, std::uint64_t number,
    Mmcif_atom& atom) {
    if (scan.underscore || layout.column_count > 32 * max_line_words) return Taken::no;
    const std::size_t word_count = (n + 63) / 64;
    std::uint64_t starts[max_line_words];
    for (std::size_t w = 0; w < word_count; ++w) {
        const std::uint64_t nb = scan.non_blank[w];
        const std::uint64_t before = (nb << 1) | (w > 0 ? scan.non_blank[w - 1] >> 63 : 0);
        starts[w] = nb & ~before;
        if ((starts[w] & scan.quote_or_hash[w]) != 0) return Taken::no;
    }
    const Value_starts<bit_instructions> values(starts, word_count);
    if (values.count() != layout.column_count) return Taken::no;

    using Row = Line_row<Value_starts<bit_instructions>, decimal_bytes>;
    static_assert(Row::no_column == Mmcif_row_layout::no_column,
                  "one mark for a field without column");
    const Row row{b, n, readable, &scan, word_count, layout.field_column.data(), &values};
    if (row_interest != nullptr && passes_over(row)) return Taken::passed_over;
    fill_mmcif_atom(atom, row, layout.has[f_group], number, occupancy_and_b);
    return Taken::row;
}

template <typename Row>
bool Mmcif_row_line_reader::passes_over(const Row& row) {
    const Mmcif_row_interest& interest = *row_interest;
    if (!interest.wants_no_row()) {
        if (row.wanted_by(interest, name_field(interest))) return false;
    }
    // A row whose coordinates do not read is handed out: its reader says so.
    if (!row.are_decimals(f_x, f_y, f_z)) return false;
    // The model number is read only while the note of models can change
    // (not once it holds several), and the group only when it does.
    if (note.several()) return true;
    int model = 1;
    if (!row.integer(f_model_number, model)) model = 1;
    if (!note.changes_with(model)) return true;
    const bool is_record = is_coordinate_record(
        layout.has[f_group], layout.has[f_group] ? row.text(f_group) : std::string_view());
    note.note(is_record, model);
    return true;
}
