#ifndef RINGCONF_READERS_MMCIF_ATOM_SITE_READER_H
#define RINGCONF_READERS_MMCIF_ATOM_SITE_READER_H

#include <cstdint>
#include <string_view>

#include "readers/mmcif_atom.h"
#include "readers/mmcif_atom_site_parser.h"

// Reads the `_atom_site` rows of an mmCIF file one at a time from a line
// source, an object with
//   - `bool next_line(std::string_view& line)`: the file's lines from its
//     first one, without their newline, as views valid until its next call;
//   - `bool damaged() const`: true after its last line when it stopped at
//     damaged data (the reading then ends as damaged);
//   - the bytes it has read ahead, which rows are read from straight away
//     (see Mmcif_atom_site_parser::read_row_lines):
//     `std::string_view pending()`, the bytes read from the next line's
//     start on; `void skip(std::size_t bytes, std::uint64_t lines)`, which
//     drops their first `bytes`, `lines` whole lines, as if handed out; and
//     `bool read_more()`, which reads more behind them (false when none
//     came). A source that reads nothing ahead shows no pending bytes and
//     reads no more.
// Line_reader is one.
//
// What is read and how the reading ends: see Mmcif_atom_site_parser.
//
//     Line_reader lines;
//     lines.open(path);
//     Mmcif_atom_site_reader<Line_reader> reader(lines);
//     Mmcif_atom atom;
//     while (reader.next(atom)) { ... }
//     switch (reader.status()) { ... }   // end, damaged, no_coordinates
//
// The views of a row stay valid until the next call of next().

// The parser's next row from the source's lines into `atom` (false once
// the reading is over): the rows it can take straight from the bytes read
// ahead are taken first, and a line is given to it whenever it wants one
// that they do not hold. `source_damaged()` tells give_end, at the
// source's end, whether the source stopped at damaged data.
template <typename Source, typename Damaged>
bool next_mmcif_row(Mmcif_atom_site_parser& parser, Source& source, Mmcif_atom& atom,
                    Damaged source_damaged) {
    using Stop = Mmcif_atom_site_parser::Row_lines::Stop;
    bool wants_line = false;
    for (;;) {
        Stop stop;
        for (;;) {
            const Mmcif_atom_site_parser::Row_lines taken =
                parser.read_row_lines(source.pending(), atom);
            source.skip(taken.bytes, taken.lines);
            stop = taken.stop;
            if (stop != Stop::bytes_used || !source.read_more()) break;
        }
        if (stop == Stop::row) return true;
        if (stop != Stop::not_between_rows || wants_line) {
            std::string_view line;
            if (source.next_line(line)) {
                parser.give_line(line);
            } else {
                parser.give_end(source_damaged());
            }
        }
        wants_line = false;
        switch (parser.next(atom)) {
            case Mmcif_atom_site_parser::Step::row:
                return true;
            case Mmcif_atom_site_parser::Step::done:
                return false;
            case Mmcif_atom_site_parser::Step::need_line:
                wants_line = true;
                break;
        }
    }
}

template <typename Source>
class Mmcif_atom_site_reader {
public:
    // `line_rows`, `wide_scan`: see Mmcif_atom_site_parser; false only to
    // compare the general token reading with the one-pass reading of row
    // lines, and the portable scan with the wider one.
    explicit Mmcif_atom_site_reader(Source& source, bool line_rows = true, bool wide_scan = true)
        : source(source), parser(line_rows, wide_scan) {}

    // The next row; false once the reading is over, and then status() is
    // no longer `reading`.
    bool next(Mmcif_atom& atom) {
        return next_mmcif_row(parser, source, atom, [this] { return source.damaged(); });
    }

    // See Mmcif_atom_site_parser.
    void set_row_interest(const Mmcif_row_interest* interest) { parser.set_row_interest(interest); }
    bool models_differ() const { return parser.models_differ(); }

    Mmcif_status status() const { return parser.status(); }
    // For `damaged`: the physical line at which the reading stopped (see
    // Mmcif_atom_site_parser).
    std::uint64_t stop_line() const { return parser.stop_line(); }

private:
    Source& source;
    Mmcif_atom_site_parser parser;
};

#endif
