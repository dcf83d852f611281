#ifndef RINGCONF_READERS_MMCIF_ATOM_SITE_PARSER_H
#define RINGCONF_READERS_MMCIF_ATOM_SITE_PARSER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "readers/mmcif_atom.h"
#include "readers/mmcif_row_interest.h"

// How the reading of an mmCIF file's `_atom_site` rows ended.
enum class Mmcif_status {
    reading,         // not over yet
    end,             // every row was handed out
    damaged,         // the file breaks off or is malformed; see stop_line
    no_coordinates,  // no `_atom_site` with Cartn_x, Cartn_y and Cartn_z
};

// The line-fed core of the `_atom_site` reader (Mmcif_atom_site_reader puts
// a line source in front of it). The caller asks for rows with next(); when
// it answers need_line, the caller hands over the file's next line with
// give_line (a view that needs to stay valid only until the next call of
// give_line or give_end), or give_end when there is none.
//
// What is read:
//   - Leading blank and comment lines; the first significant token has to
//     open a data block (`data_...`), else the file counts as damaged at
//     that line. Only the first data block is read: the next `data_` ends
//     it. A file without any data block has no coordinates.
//   - `_atom_site` as a loop (rows handed out one by one) or as tag-value
//     pairs (one row, handed out when the block ends). Reading stops at the
//     end of the first `_atom_site` loop: nothing after it is read. Pairs
//     met before such a loop are dropped.
//   - CIF syntax: whitespace (blank, tab, carriage return) separates values;
//     `#` at a token start opens a comment; a value in '...' or "..." ends
//     at the first matching quote that is followed by whitespace or the end
//     of the line; a `;` at a line start opens a text field that runs to the
//     next line starting with `;` (its value: the text after the opening
//     `;`, then each further line after a newline); tags (`_...`) and the
//     keywords `loop_`, `data_`, `save_`, `global_`, `stop_` in any letter
//     case; a row may span lines. Other categories are skipped token by
//     token, so their quoted values and text fields never look like rows.
//   - A carriage return that ends a line is dropped (CRLF files).
//
// Statuses:
//   - no_coordinates: the `_atom_site` loop (or the set of pairs) lacks
//     Cartn_x, Cartn_y or Cartn_z, or the first data block holds no
//     `_atom_site` tag at all. No row is handed out then.
//   - damaged: the file ends inside a row, a quoted value or a text field;
//     a quote is not closed on its line; a tag or keyword cuts a row short;
//     an `_atom_site` tag lacks its value; the first significant token opens
//     no data block; or the line source reports damaged data. The rows
//     completed before are handed out, a partial row never.
//     stop_line() is then the physical line at which the reading stopped:
//     the line holding the offending token, or, when the file ends too
//     early, the last line read (0 for a file without lines).
//
// No allocation per row once the buffers have grown to the longest row that
// spans lines; a row on one line is handed out as views into that line.
//
// A line that holds exactly one whole row of plain values (the archive's
// layout) is read by one row-line reading, from its bytes' classes, which
// fills the row or passes it over; every other line goes through the
// general token reading. Both give the same rows: `line_rows` false turns
// the row-line reading off, for tests that compare the two.
class Mmcif_atom_site_parser {
public:
    enum class Step { row, need_line, done };

    // `wide_scan`: the bytes read ahead are scanned with the processor's
    // wider registers where it has them (see processor_has_wide_scan);
    // false only to compare with the portable way, which reads the same.
    explicit Mmcif_atom_site_parser(bool line_rows = true, bool wide_scan = true);
    ~Mmcif_atom_site_parser();
    Mmcif_atom_site_parser(const Mmcif_atom_site_parser&) = delete;
    Mmcif_atom_site_parser& operator=(const Mmcif_atom_site_parser&) = delete;

    // Whether this processor has what the wider scan needs (x86-64 with
    // AVX2, POPCNT, BMI1 and BMI2).
    static bool processor_has_wide_scan();

    // Whether rows carry occupancy and B-factor (on by default); a reader
    // that needs neither saves two number conversions a row.
    void read_occupancy_and_b_factor(bool read);

    // Rows the interest does not want, and whose coordinates read, are
    // passed over instead of handed out (rows on one line of their own;
    // others are handed out all the same). Null: every row is handed out.
    // Kept across reset(); the interest must outlive its use.
    void set_row_interest(const Mmcif_row_interest* interest);

    // Whether the coordinate records (rows whose group is ATOM or HETATM,
    // or every row without a group column), handed out or passed over,
    // carried more than one model number so far.
    bool models_differ() const;

    // Forgets everything read, for a new file.
    void reset();
    // The same for a file that starts inside its data block, without a
    // `data_` line (its first significant line opens a loop or is a tag).
    void reset_inside_block();

    // The next row into `atom` (Step::row), a request for a line, or done:
    // the reading is over and status() tells how.
    Step next(Mmcif_atom& atom);
    void give_line(std::string_view line);
    // The source has no more lines; `source_damaged` when it stopped at
    // damaged data.
    void give_end(bool source_damaged = false);

    // Reading rows straight from the bytes a source has read ahead:
    // `bytes` are whole lines from the next line's start (the last one may
    // lack its end). When the parser is between rows of the loop, its
    // leading lines that each hold one whole row are taken as give_line
    // and next() would take them, each counted as a line read: the rows
    // passed over, up to a row to hand out, which is read into `atom`
    // (its views point into `bytes`: the caller hands it out before it
    // changes them). How it stopped:
    //   - row: at that row;
    //   - line_refused: before a line the row-line reading turns down,
    //     which the caller then gives to give_line;
    //   - bytes_used: before a last line of fewer than 128 bytes, which
    //     waits for more bytes, else goes to give_line;
    //   - not_between_rows: nothing taken; next() goes on.
    // In the first three cases the parser wants the next line.
    struct Row_lines {
        enum class Stop { row, line_refused, bytes_used, not_between_rows };
        std::size_t bytes;    // of the lines taken, newlines included
        std::uint64_t lines;  // how many they are
        Stop stop;
    };
    Row_lines read_row_lines(std::string_view bytes, Mmcif_atom& atom);

    Mmcif_status status() const;
    // See the statuses above; the number of lines read otherwise.
    std::uint64_t stop_line() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};
#endif
