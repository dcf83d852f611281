#ifndef RINGCONF_READERS_MMCIF_ROW_LINE_READER_H
#define RINGCONF_READERS_MMCIF_ROW_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/byte_masks.h"
#include "readers/mmcif_atom.h"
#include "readers/mmcif_atom_site_columns.h"
#include "readers/mmcif_model_note.h"
#include "readers/mmcif_row_interest.h"
#include "readers/mmcif_row_line.h"
#include "readers/mmcif_row_lines.h"

// Whether the compiler can build the wider scan of the bytes read ahead
// (used only where the processor has it).
#if defined(__x86_64__) && defined(__GNUC__)
#define RINGCONF_WIDE_ROW_SCAN 1
#else
#define RINGCONF_WIDE_ROW_SCAN 0
#endif

// The one reading of a line of the `_atom_site` loop that may hold a whole
// row of plain values, for the rows of the loop's columns (chosen): the
// row is handed out into an atom, passed over (see set_row_interest), or
// the line is not taken (`no`, having changed nothing but the buffers,
// when the line is anything else: more or fewer values than the loop has
// columns, a quote or `#` at a value's start, a `_` anywhere). The model
// of each row handed out or passed over goes into the note of models.
class Mmcif_row_line_reader {
public:
    using Row_lines = Mmcif_row_lines;
    enum class Taken { no, row, passed_over };

    // `wide_scan` as for the parser.
    explicit Mmcif_row_line_reader(bool wide_scan);

    // The note of models, of the rows this reading hands out or passes
    // over and of those the parser hands out otherwise.
    Mmcif_model_note& model_note() { return note; }
    const Mmcif_model_note& model_note() const { return note; }

    // The rows to come have the columns of `columns` (a copy is kept: the
    // reading looks at nothing but this reader's own state).
    void start_rows(const Mmcif_row_layout& columns) { layout = columns; }

    // See Mmcif_atom_site_parser.
    static bool processor_has_wide_scan();
    void read_occupancy_and_b_factor(bool read) { occupancy_and_b = read; }
    bool reads_occupancy_and_b_factor() const { return occupancy_and_b; }
    void set_row_interest(const Mmcif_row_interest* interest) { row_interest = interest; }

    // A line given by itself, physical line `number`, from its start and
    // at a row's start (`no` for an empty line, one starting with `;` or
    // one longer than the masks hold).
    Taken take_line(std::string_view line, std::uint64_t number, Mmcif_atom& atom);
    // The leading lines of `bytes` read ahead, after line `line_number`
    // (see Mmcif_atom_site_parser::read_row_lines, at a row's start).
    Row_lines read(std::string_view bytes, std::uint64_t line_number, Mmcif_atom& atom) {
#if RINGCONF_WIDE_ROW_SCAN
        if (wide_scan) return read_widely(bytes, line_number, atom);
#endif
        return read_narrowly(bytes, line_number, atom);
    }

private:
    // The line b[0, n), 0 < n <= 64 * max_line_words, not starting with
    // `;`; `scan` its classes; `number` its physical line; `readable` the
    // bytes from b that may be read (n or more: the bytes read ahead go
    // on). `decimal_bytes`: the body of the byte masks for the decimals'
    // classes (see Line_row); `bit_instructions`: see Value_starts.
    template <byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
    Taken classify(const char* b, std::size_t n, std::size_t readable,
                   const mmcif_row_line::Line_scan& scan, std::uint64_t number, Mmcif_atom& atom);
    // read() with a body of the byte masks, and its AVX2 instance.
    template <byte_masks::Masks (*scan)(const char*),
              byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
    Row_lines read_with(std::string_view bytes, std::uint64_t line_number, Mmcif_atom& atom);
    Row_lines read_widely(std::string_view bytes, std::uint64_t line_number, Mmcif_atom& atom);
    // read_with the scalar or SSE2 body, as the process's line scans.
    Row_lines read_narrowly(std::string_view bytes, std::uint64_t line_number, Mmcif_atom& atom);
    // Whether the interest lets the row be passed over (noting its model).
    template <typename Row>
    bool passes_over(const Row& row);

    Mmcif_row_layout layout;
    Mmcif_model_note note;
    bool wide_scan;
    bool occupancy_and_b = true;
    const Mmcif_row_interest* row_interest = nullptr;
};
#endif
