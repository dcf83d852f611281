// The `_atom_site` parser: its state (Impl, private to this unit) and
// reading, which takes the tags, loops and tokens of the file and hands the
// lines that hold one whole row to the one row-line reading
// (classify_row_line), line by line or straight from the bytes read ahead.

#include "readers/mmcif_atom_site_parser.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "readers/byte_masks.h"
#include "readers/cif_number.h"
#include "readers/cif_tokenizer.h"
#include "readers/mmcif_atom_site_columns.h"
#include "readers/mmcif_model_note.h"
#include "readers/mmcif_row_values.h"
#include "readers/mmcif_row_line.h"

// Whether the compiler can build the wider scan of the bytes read ahead
// (used only where the processor has it).
#if defined(__x86_64__) && defined(__GNUC__)
#define RINGCONF_WIDE_ROW_SCAN 1
#else
#define RINGCONF_WIDE_ROW_SCAN 0
#endif

namespace {

using namespace mmcif_field;

// Pair targets are told from loop fields by this offset.
constexpr std::uint8_t pair_target = 0x40;
constexpr std::uint8_t no_target = f_none;

using mmcif_row_line::block_holding;
using mmcif_row_line::Line_row;
using mmcif_row_line::Line_scan;
using mmcif_row_line::max_line_words;
using mmcif_row_line::Value_starts;

using cif::is_blank;

// The field whose name a row interest looks at.
inline Field name_field(const Mmcif_row_interest& interest) {
    return interest.by_atom_name() ? f_atom_name
                                   : f_residue_name;
}

// A row from its fields: `row` has text(field), the field's text (empty for
// a null value or a field the loop lacks), and decimal(field, value) and
// integer(field, value), whether that text is a number and which, and
// decimals(f0, f1, f2, values), decimal() of three fields.
template <typename Row>
void fill_atom(Mmcif_atom& atom, const Row& row, bool has_group, std::uint64_t first_line,
               bool occupancy_and_b) {
    atom.group = row.text(f_group);
    atom.has_group = has_group;
    atom.atom_name = row.text(f_atom_name);
    atom.alt_id = row.text(f_alt_id);
    atom.residue_name = row.text(f_residue_name);
    atom.chain = row.text(f_chain);
    atom.insertion_code = row.text(f_insertion_code);
    atom.element = row.text(f_element);

    atom.residue_number = 0;
    atom.has_residue_number = row.integer(f_residue_number, atom.residue_number);
    if (!atom.has_residue_number) atom.residue_number = 0;

    double xyz[3] = {0.0, 0.0, 0.0};
    atom.coordinates_read = row.decimals(f_x, f_y, f_z, xyz);
    atom.coordinates = Point_3D(xyz[0], xyz[1], xyz[2]);

    atom.occupancy = 0.0;
    atom.b_factor = 0.0;
    atom.has_occupancy = occupancy_and_b && row.decimal(f_occupancy, atom.occupancy);
    atom.has_b_factor = occupancy_and_b && row.decimal(f_b_factor, atom.b_factor);

    atom.model_number = 1;
    if (!row.integer(f_model_number, atom.model_number)) atom.model_number = 1;

    atom.line_number = first_line;
}

// The fields of a row as texts, for fill_atom.
struct Text_row {
    const std::string_view* texts;
    std::string_view text(std::size_t f) const { return texts[f]; }
    bool decimal(std::size_t f, double& value) const {
        return cif_number::read_decimal(texts[f], value);
    }
    bool decimals(std::size_t f0, std::size_t f1, std::size_t f2, double* values) const {
        const bool x = decimal(f0, values[0]);
        const bool y = decimal(f1, values[1]);
        const bool z = decimal(f2, values[2]);
        return x && y && z;
    }
    bool integer(std::size_t f, int& value) const {
        return cif_number::read_integer(texts[f], value);
    }
};

}  // namespace

namespace {

// Whether the line scans of this process take the scalar body of the byte
// masks; they take the SSE2 one otherwise (code compiled for every x86-64
// processor: the AVX2 body serves the read-ahead scan, compiled for it).
bool portable_scan() { return byte_masks::chosen_body() == byte_masks::Body::scalar; }

// The byte masks of bytes [64 * w, 64 * w + 64) of a line of n bytes at b
// (64 * w < n), read only within the line; the bits past its end are 0.
__attribute__((always_inline)) inline byte_masks::Masks line_word_masks(const char* b,
                                                                        std::size_t n,
                                                                        std::size_t w,
                                                                        bool portable) {
    const std::size_t at = 64 * w;
    char padded[64];
    std::size_t shift;
    const char* const block = block_holding(b, n, at, padded, shift);
    byte_masks::Masks m = portable ? byte_masks::scalar_masks(block) : byte_masks::sse2_masks(block);
    const std::size_t in_word = n - at;
    const std::uint64_t keep = in_word >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in_word) - 1;
    for (std::uint64_t* mask : {&m.newline, &m.space, &m.blank, &m.special, &m.underscore, &m.digit,
                                &m.point, &m.minus}) {
        *mask = (*mask >> shift) & keep;
    }
    return m;
}

// The non-blank bits of word w of a line, as line_word_masks.
inline std::uint64_t non_blank_word(const byte_masks::Masks& m, std::size_t n, std::size_t w) {
    const std::size_t in_word = n - 64 * w;
    const std::uint64_t keep = in_word >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in_word) - 1;
    return ~m.blank & keep;
}

// Bit k of words[k / 64] tells whether byte k of `line` is no blank, for a
// line of at most 64 * word_count bytes; the bits past its end are 0.
void mark_non_blank(std::string_view line, std::uint64_t* words, std::size_t word_count) {
    const bool portable = portable_scan();
    const std::size_t n = line.size();
    for (std::size_t w = 0; w < word_count; ++w) {
        words[w] = 64 * w < n ? non_blank_word(line_word_masks(line.data(), n, w, portable), n, w)
                              : 0;
    }
}

// From the non-blank bits of a line: the first byte of each token
// (`starts`) and its last byte (`lasts`).
void mark_token_edges(const std::uint64_t* non_blank, std::size_t word_count, std::uint64_t* starts,
                      std::uint64_t* lasts) {
    for (std::size_t w = 0; w < word_count; ++w) {
        const std::uint64_t before = (non_blank[w] << 1) | (w > 0 ? non_blank[w - 1] >> 63 : 0);
        const std::uint64_t after =
            (non_blank[w] >> 1) | (w + 1 < word_count ? non_blank[w + 1] << 63 : 0);
        starts[w] = non_blank[w] & ~before;
        lasts[w] = non_blank[w] & ~after;
    }
}

// Walks the set bits of a bit array from a given index on.
class Bit_walk {
public:
    Bit_walk(const std::uint64_t* words_, std::size_t word_count_, std::size_t from)
        : words(words_), word_count(word_count_), index(from / 64) {
        current = index < word_count ? words[index] & (~std::uint64_t{0} << (from % 64)) : 0;
    }
    // The next set bit's index; false when there is none.
    bool next(std::size_t& bit) {
        while (current == 0) {
            if (++index >= word_count) return false;
            current = words[index];
        }
        bit = index * 64 + static_cast<std::size_t>(__builtin_ctzll(current));
        current &= current - 1;
        return true;
    }

private:
    const std::uint64_t* words;
    std::size_t word_count;
    std::size_t index;
    std::uint64_t current;
};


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

}  // namespace

// The parser's state and its reading (see the header).
class Mmcif_atom_site_parser::Impl {
public:
    using Step = Mmcif_atom_site_parser::Step;
    using Row_lines = Mmcif_atom_site_parser::Row_lines;

    Impl(bool line_rows, bool wide_scan);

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
    bool models_differ() const { return model_note.several(); }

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

    // Whether the parser is between rows of the loop, with nothing waiting:
    // the point where read_row_lines may take lines.
    bool between_rows() const {
        return mode == Mode::atom_rows && column == 0 && !have_line && !values.in_text() &&
               !row_ready && !values.handed_out() && line_rows_on;
    }
    Row_lines read_row_lines(std::string_view bytes, Mmcif_atom& atom);

    Mmcif_status status() const { return final_status; }
    // See the statuses above; the number of lines read otherwise.
    std::uint64_t stop_line() const { return line_number; }

private:
    enum class Mode {
        before_block,  // leading lines, up to `data_`
        block,         // inside the first block, outside any loop
        loop_tags,     // after `loop_`, reading its tags
        skip_loop,     // the values of a loop of another category
        atom_rows,     // the values of the `_atom_site` loop
        finished,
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
    // The loop row or the row of pairs put together, into `atom`.
    void fill_row(Mmcif_atom& atom) const;
    void fill_pair_row(Mmcif_atom& atom) const;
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
    // The one reading of a line that may hold a whole row: handed out
    // into `atom`, passed over (see set_row_interest), or not taken (`no`,
    // having changed nothing but the buffers of take_line_row, when the
    // line is anything else: more or fewer values than the loop has
    // columns, a quote or `#` at a value's start, a `_` anywhere). The line
    // is b[0, n), 0 < n <= 64 * max_line_words, not starting with `;`;
    // `scan` its classes; `number` its physical line; `readable` the bytes
    // from b that may be read (n or more: the bytes read ahead go on).
    enum class Line_row_taken { no, row, passed_over };
    // `decimal_bytes`: the body of the byte masks for the decimals' classes
    // (see Line_row); `bit_instructions`: see Value_starts.
    template <byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
    Line_row_taken classify_row_line(const char* b, std::size_t n, std::size_t readable,
                                     const Line_scan& scan, std::uint64_t number,
                                     Mmcif_atom& atom);
    // classify_row_line of the current line, from its start and at a row's
    // start (`no` for an empty line, one starting with `;` or one longer
    // than the masks hold); the line is used up unless `no`.
    Line_row_taken take_line_row(Mmcif_atom& atom);
    // read_row_lines with a body of the byte masks, and its AVX2 instance.
    template <byte_masks::Masks (*scan)(const char*),
              byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
    Row_lines read_row_lines_with(std::string_view bytes, Mmcif_atom& atom);
    Row_lines read_row_lines_widely(std::string_view bytes, Mmcif_atom& atom);
    // Whether the interest lets the row be passed over (noting its model).
    template <typename Row>
    bool passes_over(const Row& row);

    // Whether take_line_row is used, and the wider scan; kept by reset().
    bool line_rows_on;
    bool wide_scan;
    bool occupancy_and_b = true;
    const Mmcif_row_interest* row_interest = nullptr;
    Mmcif_model_note model_note;

    Mode mode;
    Mmcif_status final_status;
    std::string_view line;
    std::size_t pos;
    bool have_line;
    bool input_ended;
    bool source_damaged;
    std::uint64_t line_number;

    // The columns of the loop being read.
    Mmcif_atom_site_columns columns;
    std::size_t column;  // of the next value in the row
    std::uint64_t row_line;  // of the token path's row in progress

    // Tag-value pairs of `_atom_site`, by field and column choice.
    bool pairs_seen;
    std::uint64_t pairs_line;

    // The value that the last tag waits for.
    bool expect_value;
    bool expect_atom_site_value;
    std::uint8_t expected_slot;  // the pair value it fills (2 * field + choice)

    // The values of the row being put together, and of the pairs.
    Mmcif_row_values values;

    // Which bytes of the current line are no blank (bit k of word k / 64),
    // for lines up to 512 bytes; made for line number mask_line.
    std::array<std::uint64_t, 8> mask_words;
    // Its tokens' first and last bytes, in the same layout.
    std::array<std::uint64_t, 8> start_words;
    std::array<std::uint64_t, 8> last_words;
    std::uint64_t mask_line;
    bool row_ready;
    bool pair_row_ready;
};


Mmcif_atom_site_parser::Impl::Impl(bool line_rows, bool wide_scan_)
    : line_rows_on(line_rows), wide_scan(wide_scan_ && processor_has_wide_scan()) {
    reset();
}

bool Mmcif_atom_site_parser::processor_has_wide_scan() {
#if RINGCONF_WIDE_ROW_SCAN
    return byte_masks::chosen_body() == byte_masks::Body::avx2 &&
           __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

void Mmcif_atom_site_parser::Impl::reset() {
    model_note = Mmcif_model_note();
    mode = Mode::before_block;
    final_status = Mmcif_status::reading;
    line = std::string_view();
    pos = 0;
    have_line = false;
    input_ended = false;
    source_damaged = false;
    line_number = 0;
    columns.reset();
    column = 0;
    row_line = 0;
    pairs_seen = false;
    pairs_line = 0;
    expect_value = false;
    expect_atom_site_value = false;
    expected_slot = no_target;
    values.reset();
    mask_line = 0;
    row_ready = false;
    pair_row_ready = false;
}

void Mmcif_atom_site_parser::Impl::give_line(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line = text;
    pos = 0;
    have_line = true;
    ++line_number;
}

void Mmcif_atom_site_parser::Impl::give_end(bool damaged) {
    input_ended = true;
    source_damaged = damaged;
}

void Mmcif_atom_site_parser::Impl::finish(Mmcif_status status) {
    mode = Mode::finished;
    final_status = status;
    have_line = false;
    values.drop_text();
}

Mmcif_atom_site_parser::Impl::Step Mmcif_atom_site_parser::Impl::next(Mmcif_atom& atom) {
    values.release();
    for (;;) {
        if (row_ready) {
            row_ready = false;
            fill_row(atom);
            model_note.note_of(atom);
            values.hand_out();
            return Step::row;
        }
        if (pair_row_ready) {
            pair_row_ready = false;
            fill_pair_row(atom);
            model_note.note_of(atom);
            values.hand_out();
            return Step::row;
        }
        if (mode == Mode::finished) return Step::done;
        if (!have_line) {
            if (!input_ended) return Step::need_line;
            end_input();
            continue;
        }
        if (values.in_text()) {
            take_text_line();
            continue;
        }
        if (mode == Mode::atom_rows) {
            if (line_rows_on && column == 0 && pos == 0) {
                const Line_row_taken taken = take_line_row(atom);
                if (taken == Line_row_taken::row) {
                    model_note.note_of(atom);
                    values.hand_out();
                    return Step::row;
                }
                if (taken == Line_row_taken::passed_over) continue;
            }
            if (take_plain_values()) continue;
        }
        std::string_view text;
        bool quoted = false;
        const Token token = cif::read_token(line, pos, text, quoted);
        switch (token) {
            case Token::none:
                keep_partial_row();
                have_line = false;
                break;
            case Token::bad_quote:
                finish(Mmcif_status::damaged);
                break;
            case Token::value: {
                const std::uint8_t target = begin_value(line_number);
                if (mode == Mode::finished) break;
                const bool null = !quoted && text.size() == 1 && (text[0] == '?' || text[0] == '.');
                end_value(target, text.data(), text.size(), 0, false, null);
                break;
            }
            case Token::text_start: {
                const std::uint8_t target = begin_value(line_number);
                if (mode == Mode::finished) break;
                keep_partial_row();
                values.open_text(target, line.substr(1));
                have_line = false;
                break;
            }
            case Token::tag:
                take_tag(text);
                break;
            default:
                take_keyword(token);
                break;
        }
    }
}

bool Mmcif_atom_site_parser::Impl::take_plain_values() {
    const char* const b = line.data();
    const std::size_t n = line.size();
    if (n > 64 * mask_words.size()) return take_plain_values_bytewise();
    const std::size_t word_count = (n + 63) / 64;
    if (mask_line != line_number) {
        mark_non_blank(line, mask_words.data(), word_count);
        mark_token_edges(mask_words.data(), word_count, start_words.data(), last_words.data());
        mask_line = line_number;
    }
    // The mask's tokens are runs of non-blank bytes. After the `;` that
    // closes a text field, pos is inside one: read_token takes that value.
    const auto non_blank = [&](std::size_t k) { return (mask_words[k / 64] >> (k % 64)) & 1; };
    if (pos > 0 && pos < n && non_blank(pos - 1) && non_blank(pos)) return false;
    Bit_walk starts(start_words.data(), word_count, pos);
    Bit_walk lasts(last_words.data(), word_count, pos);
    for (;;) {
        std::size_t i = 0;
        std::size_t last = 0;
        bool found = starts.next(i);
        // The last byte of the token at i (one of an earlier token first,
        // when pos followed that token's first byte).
        while (found && (found = lasts.next(last)) && last < i) {
        }
        if (!found) {
            pos = n;
            keep_partial_row();
            have_line = false;
            return true;
        }
        const std::size_t j = last + 1;
        switch (take_plain_value(b, i, j)) {
            case Plain_value::not_plain:
                pos = i;
                return false;
            case Plain_value::row_complete:
                pos = j;
                return true;
            case Plain_value::taken:
                break;
        }
    }
}

Mmcif_atom_site_parser::Impl::Plain_value Mmcif_atom_site_parser::Impl::take_plain_value(const char* b,
                                                                             std::size_t i,
                                                                             std::size_t j) {
    if (!cif::is_plain_value(b, i, j)) return Plain_value::not_plain;
    const char c = b[i];
    if (column == 0) row_line = line_number;
    const std::uint8_t f = columns.field_of(column);
    if (f != no_target) {
        values.set(f, b + i, j - i, 0, false, j - i == 1 && (c == '?' || c == '.'));
    }
    if (++column == columns.size()) {
        column = 0;
        row_ready = true;
        return Plain_value::row_complete;
    }
    return Plain_value::taken;
}

bool Mmcif_atom_site_parser::Impl::take_plain_values_bytewise() {
    const char* const b = line.data();
    const std::size_t n = line.size();
    std::size_t i = pos;
    for (;;) {
        while (i < n && is_blank(b[i])) ++i;
        if (i == n) {
            pos = n;
            keep_partial_row();
            have_line = false;
            return true;
        }
        std::size_t j = i + 1;
        while (j < n && !is_blank(b[j])) ++j;
        switch (take_plain_value(b, i, j)) {
            case Plain_value::not_plain:
                pos = i;
                return false;
            case Plain_value::row_complete:
                pos = j;
                return true;
            case Plain_value::taken:
                break;
        }
        i = j;
    }
}

namespace {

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

template <byte_masks::Masks (*scan)(const char*),
          byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
inline Mmcif_atom_site_parser::Impl::Row_lines Mmcif_atom_site_parser::Impl::read_row_lines_with(
    std::string_view bytes, Mmcif_atom& atom) {
    const char* p = bytes.data();
    const char* const bytes_end = p + bytes.size();
    // The lines taken, counted here and noted when the reading stops.
    std::uint64_t lines = 0;
    const auto stop_at = [&](Row_lines::Stop stop) {
        line_number += lines;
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
        const Line_row_taken taken = classify_row_line<decimal_bytes, bit_instructions>(
            p, n, static_cast<std::size_t>(bytes_end - p), scan_of_line, line_number + lines + 1,
            atom);
        if (taken == Line_row_taken::no) return stop_at(Row_lines::Stop::line_refused);
        ++lines;
        p += length + 1;
        if (taken == Line_row_taken::row) {
            model_note.note_of(atom);
            return stop_at(Row_lines::Stop::row);
        }
    }
}

#if RINGCONF_WIDE_ROW_SCAN
__attribute__((target("avx2,popcnt,bmi,bmi2"), flatten)) Mmcif_atom_site_parser::Impl::Row_lines
Mmcif_atom_site_parser::Impl::read_row_lines_widely(std::string_view bytes, Mmcif_atom& atom) {
    return read_row_lines_with<byte_masks::avx2_masks, byte_masks::avx2_decimal_masks, true>(bytes,
                                                                                          atom);
}
#endif

Mmcif_atom_site_parser::Impl::Row_lines Mmcif_atom_site_parser::Impl::read_row_lines(
    std::string_view bytes, Mmcif_atom& atom) {
    if (!between_rows()) return Row_lines{0, 0, Row_lines::Stop::not_between_rows};
#if RINGCONF_WIDE_ROW_SCAN
    if (wide_scan) return read_row_lines_widely(bytes, atom);
#endif
    if (portable_scan()) {
        return read_row_lines_with<byte_masks::scalar_masks, byte_masks::scalar_decimal_masks,
                                   false>(bytes, atom);
    }
    return read_row_lines_with<byte_masks::sse2_masks, byte_masks::sse2_decimal_masks, false>(
        bytes, atom);
}

Mmcif_atom_site_parser::Impl::Line_row_taken Mmcif_atom_site_parser::Impl::take_line_row(Mmcif_atom& atom) {
    const char* const b = line.data();
    const std::size_t n = line.size();
    if (n == 0 || n > 64 * max_line_words || b[0] == ';') return Line_row_taken::no;
    Line_scan scan;
    scan_line(b, n, scan);
    const Line_row_taken taken =
        portable_scan()
            ? classify_row_line<byte_masks::scalar_decimal_masks, false>(b, n, n, scan, line_number,
                                                                         atom)
            : classify_row_line<byte_masks::sse2_decimal_masks, false>(b, n, n, scan, line_number,
                                                                       atom);
    if (taken != Line_row_taken::no) {
        pos = n;
        have_line = false;
    }
    return taken;
}

template <byte_masks::Decimal_masks (*decimal_bytes)(const char*), bool bit_instructions>
Mmcif_atom_site_parser::Impl::Line_row_taken Mmcif_atom_site_parser::Impl::classify_row_line(
    const char* b, std::size_t n, std::size_t readable, const Line_scan& scan, std::uint64_t number,
    Mmcif_atom& atom) {
    if (scan.underscore || columns.count() > 32 * max_line_words) return Line_row_taken::no;
    const std::size_t word_count = (n + 63) / 64;
    std::uint64_t starts[max_line_words];
    for (std::size_t w = 0; w < word_count; ++w) {
        const std::uint64_t nb = scan.non_blank[w];
        const std::uint64_t before = (nb << 1) | (w > 0 ? scan.non_blank[w - 1] >> 63 : 0);
        starts[w] = nb & ~before;
        if ((starts[w] & scan.quote_or_hash[w]) != 0) return Line_row_taken::no;
    }
    const Value_starts<bit_instructions> values(starts, word_count);
    if (values.count() != columns.count()) return Line_row_taken::no;

    using Row = Line_row<Value_starts<bit_instructions>, decimal_bytes>;
    static_assert(Row::no_column == Mmcif_atom_site_columns::no_column,
                  "one mark for a field without column");
    const Row row{b, n, readable, &scan, word_count, columns.field_columns(), &values};
    if (row_interest != nullptr && passes_over(row)) return Line_row_taken::passed_over;
    fill_atom(atom, row, columns.has(f_group), number, occupancy_and_b);
    return Line_row_taken::row;
}

template <typename Row>
bool Mmcif_atom_site_parser::Impl::passes_over(const Row& row) {
    const Mmcif_row_interest& interest = *row_interest;
    if (!interest.wants_no_row()) {
        if (row.wanted_by(interest, name_field(interest))) return false;
    }
    // A row whose coordinates do not read is handed out: its reader says so.
    if (!row.are_decimals(f_x, f_y, f_z)) return false;
    // The model number is read only while the note of models can change
    // (not once it holds several), and the group only when it does.
    if (model_note.several()) return true;
    int model = 1;
    if (!row.integer(f_model_number, model)) model = 1;
    if (!model_note.changes_with(model)) return true;
    const bool is_record = is_coordinate_record(
        columns.has(f_group), columns.has(f_group) ? row.text(f_group) : std::string_view());
    model_note.note(is_record, model);
    return true;
}

void Mmcif_atom_site_parser::Impl::take_text_line() {
    if (cif::closes_text_field(line)) {
        pos = 1;
        const Mmcif_row_values::Text text = values.close_text();
        end_value(text.field, nullptr, text.size, text.offset, true, false);
        return;
    }
    values.add_text_line(line);
    have_line = false;
}

void Mmcif_atom_site_parser::Impl::end_input() {
    if (values.in_text() || expect_atom_site_value || (mode == Mode::atom_rows && column != 0) ||
        source_damaged) {
        finish(Mmcif_status::damaged);
    } else if (mode == Mode::atom_rows) {
        finish(Mmcif_status::end);
    } else if (mode == Mode::loop_tags && columns.is_atom_site()) {
        start_rows();
        if (mode != Mode::finished) finish(Mmcif_status::end);
    } else {
        end_block();
    }
}

std::uint8_t Mmcif_atom_site_parser::Impl::begin_value(std::uint64_t first_line) {
    switch (mode) {
        case Mode::before_block:
            // The first significant token opens no data block.
            finish(Mmcif_status::damaged);
            return no_target;
        case Mode::block:
            if (!expect_value) return no_target;  // a stray value
            expect_value = false;
            if (!expect_atom_site_value) return no_target;
            expect_atom_site_value = false;
            if (!pairs_seen) {
                pairs_seen = true;
                pairs_line = first_line;
            }
            return expected_slot == no_target ? no_target
                                              : static_cast<std::uint8_t>(pair_target + expected_slot);
        case Mode::loop_tags:
            if (!columns.is_atom_site()) {
                mode = Mode::skip_loop;
                return no_target;
            }
            start_rows();
            if (mode == Mode::finished) return no_target;
            break;
        case Mode::skip_loop:
        case Mode::finished:
            return no_target;
        case Mode::atom_rows:
            break;
    }
    if (column == 0) row_line = first_line;
    return columns.field_of(column);
}

void Mmcif_atom_site_parser::Impl::end_value(std::uint8_t target, const char* data, std::size_t size,
                                       std::size_t offset, bool stored, bool null) {
    if (mode == Mode::atom_rows) {
        if (target != no_target) values.set(target, data, size, offset, stored, null);
        if (++column == columns.size()) {
            column = 0;
            row_ready = true;
        }
        return;
    }
    if (target == no_target || target < pair_target) return;
    values.set_pair(target - pair_target, data, size, offset, stored, null);
}

void Mmcif_atom_site_parser::Impl::take_tag(std::string_view tag) {
    switch (mode) {
        case Mode::before_block:
            finish(Mmcif_status::damaged);
            return;
        case Mode::atom_rows:
            // The loop ends here; a row cut short is damage.
            finish(column == 0 ? Mmcif_status::end : Mmcif_status::damaged);
            return;
        case Mode::loop_tags:
            columns.add_tag(tag);
            return;
        case Mode::skip_loop:
            mode = Mode::block;
            break;
        case Mode::block:
            break;
        case Mode::finished:
            return;
    }
    if (expect_atom_site_value) {
        // An `_atom_site` tag without its value.
        finish(Mmcif_status::damaged);
        return;
    }
    expect_value = true;
    if (is_atom_site_tag(tag)) {
        expect_atom_site_value = true;
        std::uint8_t field = no_target;
        std::uint8_t choice = 0;
        expected_slot = find_atom_site_column(tag, field, choice)
                            ? static_cast<std::uint8_t>(2 * field + choice)
                            : no_target;
    }
}

void Mmcif_atom_site_parser::Impl::take_keyword(Token token) {
    switch (mode) {
        case Mode::before_block:
            if (token == Token::data) {
                mode = Mode::block;
            } else {
                finish(Mmcif_status::damaged);
            }
            return;
        case Mode::atom_rows:
            finish(column == 0 ? Mmcif_status::end : Mmcif_status::damaged);
            return;
        case Mode::loop_tags:
            if (columns.is_atom_site()) {
                // A loop without rows.
                start_rows();
                if (mode != Mode::finished) finish(Mmcif_status::end);
                return;
            }
            mode = Mode::block;
            break;
        case Mode::skip_loop:
            mode = Mode::block;
            break;
        case Mode::block:
            break;
        case Mode::finished:
            return;
    }
    if (expect_atom_site_value) {
        finish(Mmcif_status::damaged);
        return;
    }
    expect_value = false;
    if (token == Token::loop) {
        mode = Mode::loop_tags;
        columns.new_loop();
    } else if (token == Token::data) {
        end_block();
    }
}

void Mmcif_atom_site_parser::Impl::start_rows() {
    const bool has_coordinates = columns.choose();
    pairs_seen = false;
    if (!has_coordinates) {
        finish(Mmcif_status::no_coordinates);
        return;
    }
    mode = Mode::atom_rows;
    column = 0;
}

void Mmcif_atom_site_parser::Impl::end_block() {
    if (!pairs_seen) {
        finish(Mmcif_status::no_coordinates);
        return;
    }
    if (!values.has_pair(2 * f_x) || !values.has_pair(2 * f_y) || !values.has_pair(2 * f_z)) {
        finish(Mmcif_status::no_coordinates);
        return;
    }
    pair_row_ready = true;
    finish(Mmcif_status::end);
}

void Mmcif_atom_site_parser::Impl::keep_partial_row() {
    if (mode != Mode::atom_rows || column == 0) return;
    values.keep(columns, column);
}

void Mmcif_atom_site_parser::Impl::fill_row(Mmcif_atom& atom) const {
    std::array<std::string_view, field_count> texts;
    values.row_texts(columns.has_fields(), texts.data());
    fill_atom(atom, Text_row{texts.data()}, columns.has(f_group), row_line, occupancy_and_b);
}

void Mmcif_atom_site_parser::Impl::fill_pair_row(Mmcif_atom& atom) const {
    std::array<std::string_view, field_count> texts;
    std::array<bool, field_count> present;
    values.pair_texts(present.data(), texts.data());
    fill_atom(atom, Text_row{texts.data()}, present[f_group], pairs_line, occupancy_and_b);
}

// The interface, over the state above.

Mmcif_atom_site_parser::Mmcif_atom_site_parser(bool line_rows, bool wide_scan)
    : impl(std::make_unique<Impl>(line_rows, wide_scan)) {}
Mmcif_atom_site_parser::~Mmcif_atom_site_parser() = default;
void Mmcif_atom_site_parser::read_occupancy_and_b_factor(bool read) {
    impl->read_occupancy_and_b_factor(read);
}
void Mmcif_atom_site_parser::set_row_interest(const Mmcif_row_interest* interest) {
    impl->set_row_interest(interest);
}
bool Mmcif_atom_site_parser::models_differ() const { return impl->models_differ(); }
void Mmcif_atom_site_parser::reset() { impl->reset(); }
void Mmcif_atom_site_parser::reset_inside_block() { impl->reset_inside_block(); }
Mmcif_atom_site_parser::Step Mmcif_atom_site_parser::next(Mmcif_atom& atom) {
    return impl->next(atom);
}
void Mmcif_atom_site_parser::give_line(std::string_view line) { impl->give_line(line); }
void Mmcif_atom_site_parser::give_end(bool source_damaged) { impl->give_end(source_damaged); }
Mmcif_atom_site_parser::Row_lines Mmcif_atom_site_parser::read_row_lines(
    std::string_view bytes, Mmcif_atom& atom) {
    return impl->read_row_lines(bytes, atom);
}
Mmcif_status Mmcif_atom_site_parser::status() const { return impl->status(); }
std::uint64_t Mmcif_atom_site_parser::stop_line() const { return impl->stop_line(); }
