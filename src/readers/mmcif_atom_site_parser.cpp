// The `_atom_site` parser: its state (Impl, private to this unit) and
// reading, which takes the tags, loops and tokens of the file and hands the
// lines that hold one whole row to the one row-line reading
// (Mmcif_row_line_reader), line by line or straight from the bytes read
// ahead.

#include "readers/mmcif_atom_site_parser.h"

#include <array>
#include <string_view>

#include "readers/byte_masks.h"
#include "readers/cif_number.h"
#include "readers/cif_tokenizer.h"
#include "readers/mmcif_atom_fill.h"
#include "readers/mmcif_atom_site_columns.h"
#include "readers/mmcif_line_masks.h"
#include "readers/mmcif_model_note.h"
#include "readers/mmcif_row_line_reader.h"
#include "readers/mmcif_row_values.h"
#include "readers/mmcif_start.h"

namespace {

using namespace mmcif_field;

// Pair targets are told from loop fields by this offset.
constexpr std::uint8_t pair_target = 0x40;
constexpr std::uint8_t no_target = f_none;

using mmcif_line_masks::line_word_masks;
using mmcif_line_masks::non_blank_word;
using mmcif_line_masks::portable_scan;

using cif::is_blank;
using cif::starts_with_nocase;

// The fields of a row as texts, for fill_mmcif_atom.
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


}  // namespace

// The parser's state and its reading (see the header).
class Mmcif_atom_site_parser::Impl {
public:
    using Step = Mmcif_atom_site_parser::Step;
    using Row_lines = Mmcif_atom_site_parser::Row_lines;

    Impl(bool line_rows, bool wide_scan);

    // Whether rows carry occupancy and B-factor (on by default); a reader
    // that needs neither saves two number conversions a row.
    void read_occupancy_and_b_factor(bool read) { row_lines.read_occupancy_and_b_factor(read); }

    // Rows the interest does not want, and whose coordinates read, are
    // passed over instead of handed out (rows on one line of their own;
    // others are handed out all the same). Null: every row is handed out.
    // Kept across reset(); the interest must outlive its use.
    void set_row_interest(const Mmcif_row_interest* interest) {
        row_lines.set_row_interest(interest);
    }

    // Whether the coordinate records (rows whose group is ATOM or HETATM,
    // or every row without a group column), handed out or passed over,
    // carried more than one model number so far.
    bool models_differ() const { return row_lines.model_note().several(); }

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
    // The row-line reading of the current line, from its start and at a
    // row's start; the line is used up unless `no`.
    Mmcif_row_line_reader::Taken take_line_row(Mmcif_atom& atom);

    // Whether take_line_row is used; kept by reset().
    bool line_rows_on;

    Mode mode;
    Mmcif_status final_status;
    std::string_view line;
    std::size_t pos;
    bool have_line;
    bool input_ended;
    bool source_damaged;
    std::uint64_t line_number;

    // The columns of the loop being read, and the reading of the lines
    // that hold one whole row of them.
    Mmcif_atom_site_columns columns;
    Mmcif_row_line_reader row_lines;
    std::size_t column;  // of the next value in the row
    std::uint64_t row_line;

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


bool is_mmcif_start(std::string_view first_significant_line) {
    std::size_t i = 0;
    while (i < first_significant_line.size() &&
           (first_significant_line[i] == ' ' || first_significant_line[i] == '\t')) {
        ++i;
    }
    return starts_with_nocase(first_significant_line.substr(i), "data_");
}

Mmcif_atom_site_parser::Impl::Impl(bool line_rows, bool wide_scan_)
    : line_rows_on(line_rows), row_lines(wide_scan_) {
    reset();
}

void Mmcif_atom_site_parser::Impl::reset() {
    row_lines.model_note() = Mmcif_model_note();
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
            row_lines.model_note().note_of(atom);
            values.hand_out();
            return Step::row;
        }
        if (pair_row_ready) {
            pair_row_ready = false;
            fill_pair_row(atom);
            row_lines.model_note().note_of(atom);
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
                const Mmcif_row_line_reader::Taken taken = take_line_row(atom);
                if (taken == Mmcif_row_line_reader::Taken::row) {
                    row_lines.model_note().note_of(atom);
                    values.hand_out();
                    return Step::row;
                }
                if (taken == Mmcif_row_line_reader::Taken::passed_over) continue;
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

Mmcif_atom_site_parser::Impl::Row_lines Mmcif_atom_site_parser::Impl::read_row_lines(
    std::string_view bytes, Mmcif_atom& atom) {
    if (!between_rows()) return Row_lines{0, 0, Row_lines::Stop::not_between_rows};
    const Row_lines taken = row_lines.read(bytes, line_number, atom);
    line_number += taken.lines;
    return taken;
}

Mmcif_row_line_reader::Taken Mmcif_atom_site_parser::Impl::take_line_row(Mmcif_atom& atom) {
    const Mmcif_row_line_reader::Taken taken = row_lines.take_line(line, line_number, atom);
    if (taken != Mmcif_row_line_reader::Taken::no) {
        pos = line.size();
        have_line = false;
    }
    return taken;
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
    row_lines.start_rows(columns.layout());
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
    fill_mmcif_atom(atom, Text_row{texts.data()}, columns.has(f_group), row_line, row_lines.reads_occupancy_and_b_factor());
}

void Mmcif_atom_site_parser::Impl::fill_pair_row(Mmcif_atom& atom) const {
    std::array<std::string_view, field_count> texts;
    std::array<bool, field_count> present;
    values.pair_texts(present.data(), texts.data());
    fill_mmcif_atom(atom, Text_row{texts.data()}, present[f_group], pairs_line, row_lines.reads_occupancy_and_b_factor());
}

// The interface, over the state above.

bool Mmcif_atom_site_parser::processor_has_wide_scan() {
    return Mmcif_row_line_reader::processor_has_wide_scan();
}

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
