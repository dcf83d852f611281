#ifndef RINGCONF_READERS_MMCIF_ATOM_SITE_PARSER_H
#define RINGCONF_READERS_MMCIF_ATOM_SITE_PARSER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/cif_tokenizer.h"
#include "readers/mmcif_atom.h"
#include "readers/mmcif_row_interest.h"

// Whether the compiler can build the wider scan of row lines (used only
// where the processor has it).
#if defined(__x86_64__) && defined(__GNUC__)
#define RINGCONF_WIDE_ROW_SCAN 1
#else
#define RINGCONF_WIDE_ROW_SCAN 0
#endif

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
// layout) is read in one pass over its bytes; every other line goes through
// the general token reading. Both give the same rows: `line_rows` false
// turns the one-pass reading off, for tests that compare the two.
class Mmcif_atom_site_parser {
public:
    enum class Step { row, need_line, done };

    // `wide_scan`: rows are passed over with the processor's wider
    // registers where it has them (see processor_has_wide_scan); false
    // only to compare with the portable way, which decides the same.
    explicit Mmcif_atom_site_parser(bool line_rows = true, bool wide_scan = true);

    // Whether this processor has what the wider way of passing over rows
    // needs (x86-64 with AVX2, POPCNT, BMI1 and BMI2).
    static bool processor_has_wide_scan();

    // Whether rows carry occupancy and B-factor (on by default); a reader
    // that needs neither saves two number conversions a row.
    void read_occupancy_and_b_factor(bool read) { occupancy_and_b = read; }

    // Rows the interest does not want, and whose coordinates read, are
    // passed over instead of handed out (rows on one line of their own;
    // others are handed out all the same). Null: every row is handed out.
    // Kept across reset(); the interest must outlive its use.
    void set_row_interest(const Mmcif_row_interest* interest) { row_interest = interest; }

    // Whether the coordinate records (rows whose group is ATOM or HETATM,
    // or every row without a group column), handed out or passed over,
    // carried more than one model number so far.
    bool models_differ() const { return several_models; }

    // Forgets everything read, for a new file.
    void reset();
    // The same for a file that starts inside its data block, without a
    // `data_` line (its first significant line opens a loop or is a tag).
    void reset_inside_block() {
        reset();
        mode = Mode::block;
    }

    // The next row into `atom` (Step::row), a request for a line, or done:
    // the reading is over and status() tells how.
    Step next(Mmcif_atom& atom);
    void give_line(std::string_view line);
    // The source has no more lines; `source_damaged` when it stopped at
    // damaged data.
    void give_end(bool source_damaged = false);

    // A shortcut for the caller's loop: while quick_lines() holds, each
    // next line may go to pass_over_line instead of give_line and next().
    // pass_over_line(line) is true when the line was a row passed over
    // (the parser wants the next line); false when it was given as by
    // give_line, and next() takes it from there.
    bool quick_lines() const {
        return mode == Mode::atom_rows && column == 0 && !have_line && !in_text && !row_ready &&
               !line_row_waiting && !clear_storage && quick_layout && line_rows_on &&
               row_interest != nullptr;
    }
    bool pass_over_line(std::string_view line) {
        give_line(line);
        if (quick_refused_line != line_number &&
            pass_over_quickly() == Line_row_taken::passed_over) {
            return true;
        }
        quick_refused_line = line_number;
        return false;
    }

    // The same for a buffer of whole lines (`bytes`, from a line's start):
    // passes over its leading lines that pass_over_line would pass over,
    // each counted as a line read. It stops before the first line that is
    // not passed over (`stopped`; that line then goes to pass_over_line or
    // give_line; one it has looked at is not looked at again), or after a
    // row that the interest wants, which is then the next row next()
    // hands out (its views point into `bytes`: the caller must hand it out
    // before it changes them), or before a last line whose newline `bytes`
    // lacks.
    // When quick_lines() does not hold, nothing is passed over and
    // `stopped` is set.
    struct Passed_lines {
        std::size_t bytes;    // of the lines passed over, newlines included
        std::uint64_t lines;  // how many they are
        bool stopped;
    };
    Passed_lines pass_over_lines(std::string_view bytes);

    Mmcif_status status() const { return final_status; }
    // See the statuses above; the number of lines read otherwise.
    std::uint64_t stop_line() const { return line_number; }

    // The fields of a row the reader knows, one slot each.
    enum Field : std::uint8_t {
        f_group,
        f_atom_name,
        f_alt_id,
        f_residue_name,
        f_chain,
        f_residue_number,
        f_insertion_code,
        f_x,
        f_y,
        f_z,
        f_occupancy,
        f_b_factor,
        f_element,
        f_model_number,
        field_count,
        f_none = 0xff,
    };

private:
    enum class Mode {
        before_block,  // leading lines, up to `data_`
        block,         // inside the first block, outside any loop
        loop_tags,     // after `loop_`, reading its tags
        skip_loop,     // the values of a loop of another category
        atom_rows,     // the values of the `_atom_site` loop
        finished,
    };

    // Where a value lies: in the current line or in `storage`.
    struct Slot {
        const char* data;
        std::size_t size;
        std::size_t offset;  // into storage, when stored
        bool stored;
        bool null;
    };

    using Token = cif::Token;

    // Prepares for a value about to start: the field it fills, or f_none.
    std::uint8_t begin_value(std::uint64_t first_line);
    // Takes the value begun last into `field` (when not f_none); its text is
    // at `data` or, when `stored`, at `offset` in storage.
    void end_value(std::uint8_t field, const char* data, std::size_t size, std::size_t offset,
                   bool stored, bool null);
    void take_tag(std::string_view tag);
    void take_keyword(Token token);
    void end_input();
    void start_rows();
    void end_block();
    void finish(Mmcif_status status);
    // Copies the values of the row in progress out of the current line.
    void keep_partial_row();
    void fill(Mmcif_atom& atom, const Slot* values, const bool* present,
              std::uint64_t first_line) const;
    void take_text_line();
    // The fast path of the rows: takes the plain values of the current line
    // up to the end of a row or of the line (true), or stops before a token
    // that may be something else, for read_token (false).
    bool take_plain_values();
    // The same for a line too long for the mask of its blanks.
    bool take_plain_values_bytewise();
    // One plain value [i, j) of the line as the next column of the row:
    // taken, the row's last (the row is ready), or not a plain value (a
    // keyword or special token the token reading takes).
    enum class Plain_value { taken, row_complete, not_plain };
    Plain_value take_plain_value(const char* b, std::size_t i, std::size_t j);
    // The current line, from its start and at a row's start, as one whole
    // row into `atom` (true); false, having changed nothing, when the line
    // is anything else: more or fewer values than the loop has columns, a
    // quote or `#` at a value's start, a `_` anywhere, `;` first, or more
    // bytes than the masks hold.
    // A row that fills the current line: handed out, passed over (see
    // set_row_interest), or not taken (the general reading takes it);
    // pass_over_row also tells a row the interest wants (`wanted`: one
    // value per column, which take_line_row would hand out).
    enum class Line_row_taken { no, row, passed_over, wanted };
    Line_row_taken take_line_row(Mmcif_atom& atom);
    // The common case of passing over, in one pass: a line of 16 to 128
    // bytes without quote, `#` or `_`, holding one value per column, the
    // three coordinates in columns that follow one another, each a short
    // decimal (an optional `-`, digits and at most one point, eight bytes
    // at most). passed_over, or `no` when anything else holds, having
    // changed nothing (take_line_row then decides, as it would have).
    Line_row_taken pass_over_quickly();
    // pass_over_lines with a way to scan bytes (see the .cpp), and its two
    // instances.
    template <typename Scan>
    Passed_lines pass_over_lines_with(std::string_view bytes);
    Passed_lines pass_over_lines_portably(std::string_view bytes);
    Passed_lines pass_over_lines_widely(std::string_view bytes);
    // Its decision for a row line of 16 to 128 bytes that holds no quote,
    // `#` or `_` and does not start with `;`, given the line's non-blank
    // bytes and the first bytes of its values (bit k of word k / 64 for
    // byte k, low and high word; 0 past its end). `two_words`: the line
    // may hold non-blank bytes past its first 64 (else the high words are
    // not looked at); `readable`: how many bytes from b on can be read (n
    // at least); Scan: how bytes are classed. It changes nothing but the
    // note of models.
    template <typename Scan, bool two_words>
    Line_row_taken pass_over_row(const char* b, std::size_t n, std::size_t readable,
                                 std::uint64_t non_blank_low, std::uint64_t non_blank_high,
                                 std::uint64_t starts_low, std::uint64_t starts_high);
    // The first byte of each field's value in a line (0 for a field the
    // loop lacks) into `field_starts`, from the first bytes of its values
    // (bit k of word k / 64, for lines of up to 64 * max line words bytes);
    // false, having written nothing, when the line holds more or fewer
    // values than the loop has columns.
    bool find_field_starts(const std::uint64_t* starts, std::size_t word_count,
                           std::uint16_t* field_starts) const;
    // Whether the interest lets the row be passed over (noting its model).
    template <typename Row>
    bool passes_over(const Row& row);

    // Whether take_line_row is used, and the wider scan; kept by reset().
    bool line_rows_on;
    bool wide_scan;
    bool occupancy_and_b = true;
    const Mmcif_row_interest* row_interest = nullptr;
    // The model number of the first coordinate record, and whether another
    // one came.
    int first_model = 0;
    bool have_first_model = false;
    bool several_models = false;
    void note_model(bool is_record, int model) {
        if (!is_record) return;
        if (!have_first_model) {
            first_model = model;
            have_first_model = true;
        } else if (model != first_model) {
            several_models = true;
        }
    }

    Mode mode;
    Mmcif_status final_status;
    std::string_view line;
    std::size_t pos;
    bool have_line;
    bool input_ended;
    bool source_damaged;
    std::uint64_t line_number;

    // The loop being read: the field of each column (f_none for the others)
    // and which of the field's two columns (author's 0, label 1) it is.
    bool loop_is_atom_site;
    std::vector<std::uint8_t> column_field;
    std::vector<std::uint8_t> column_choice;
    std::size_t column_count;  // column_field.size(), once the rows start
    std::size_t column;        // of the next value in the row
    std::array<bool, field_count> loop_has;
    std::array<Slot, field_count> slots;
    std::uint64_t row_line;
    // The column of each field read (no_column for the others), for
    // take_line_row.
    static constexpr std::uint16_t no_column = 0xffff;
    std::array<std::uint16_t, field_count> field_column;
    // The value starts of the last line that take_line_row read (bit k of
    // word k / 64 for byte k), in `row_start_words` words, and the first
    // byte of each field's value there. Files that align their columns have
    // the same starts on every row; a line with these starts holds exactly
    // one value per column.
    std::array<std::uint64_t, 8> row_starts;
    std::size_t row_start_words;
    std::array<std::uint16_t, field_count> field_start;
    // Whether pass_over_quickly may try the loop's rows, and the line it
    // last turned down (0 for none).
    bool quick_layout;
    std::uint64_t quick_refused_line;

    // Tag-value pairs of `_atom_site`, by field and column choice.
    std::array<Slot, 2 * field_count> pair_slots;
    std::array<bool, 2 * field_count> pair_has;
    bool pairs_seen;
    std::uint64_t pairs_line;

    // The value that the last tag waits for.
    bool expect_value;
    bool expect_atom_site_value;
    std::uint8_t expected_slot;  // into pair_slots

    // An open text field.
    bool in_text;
    std::uint8_t text_field;
    bool text_kept;
    std::size_t text_offset;

    // Values that outlive their line: pairs, text fields, and the values of
    // a row once it spans lines.
    std::string storage;
    bool clear_storage;

    // Which bytes of the current line are no blank (bit k of word k / 64),
    // for lines up to 512 bytes; made for line number mask_line.
    std::array<std::uint64_t, 8> mask_words;
    // Its tokens' first and last bytes, in the same layout.
    std::array<std::uint64_t, 8> start_words;
    std::array<std::uint64_t, 8> last_words;
    std::uint64_t mask_line;
    bool row_ready;
    bool pair_row_ready;
    // A row of one line that pass_over_lines read, for next().
    bool line_row_waiting;
    Mmcif_atom waiting_row;
};

#endif
