#ifndef RINGCONF_READERS_MMCIF_ATOM_SITE_READER_H
#define RINGCONF_READERS_MMCIF_ATOM_SITE_READER_H

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "readers/mmcif_atom.h"
#include "readers/mmcif_atom_site_parser.h"

// Reads the `_atom_site` rows of an mmCIF file one at a time from a line
// source: any object with `bool next_line(std::string_view& line)` that
// hands out the file's lines from its first one, without their newline, as
// views valid until its next call (Line_reader does). When the source also
// has `bool damaged() const`, a true answer after its last line makes the
// reading end as damaged.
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
// While the parser takes rows line by line, passes over the rows it takes
// straight from the bytes a source has read ahead (see
// Mmcif_atom_site_parser::pass_over_lines), for a source with
// `std::string_view pending()`, `void skip(std::size_t bytes,
// std::uint64_t lines)` and `bool read_more()` (Line_reader has them); the
// line that stops it is left to the source's next_line. Nothing for a
// source without them.
template <typename Source>
auto pass_over_pending_lines(Mmcif_atom_site_parser& parser, Source& source, int)
    -> decltype(static_cast<void>(source.pending()), void()) {
    for (;;) {
        const Mmcif_atom_site_parser::Passed_lines passed =
            parser.pass_over_lines(source.pending());
        source.skip(passed.bytes, passed.lines);
        if (passed.stopped || !source.read_more()) return;
    }
}
template <typename Source>
void pass_over_pending_lines(Mmcif_atom_site_parser&, Source&, long) {}

// The parser's next row from the source's lines into `atom` (false once
// the reading is over): rows are passed over from the bytes read ahead and
// from the lines while the parser can, and every other line is given to
// it. `source_damaged()` tells give_end, at the source's end, whether the
// source stopped at damaged data.
template <typename Source, typename Damaged>
bool next_mmcif_row(Mmcif_atom_site_parser& parser, Source& source, Mmcif_atom& atom,
                    Damaged source_damaged) {
    for (;;) {
        if (parser.quick_lines()) {
            pass_over_pending_lines(parser, source, 0);
            if (parser.quick_lines()) {
                std::string_view line;
                bool more;
                while ((more = source.next_line(line)) && parser.pass_over_line(line)) {
                }
                if (!more) parser.give_end(source_damaged());
            }
        }
        switch (parser.next(atom)) {
            case Mmcif_atom_site_parser::Step::row:
                return true;
            case Mmcif_atom_site_parser::Step::done:
                return false;
            case Mmcif_atom_site_parser::Step::need_line: {
                // The loop's start takes the lines then.
                if (parser.quick_lines()) break;
                std::string_view line;
                if (source.next_line(line)) {
                    parser.give_line(line);
                } else {
                    parser.give_end(source_damaged());
                }
                break;
            }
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
        return next_mmcif_row(parser, source, atom, [this] { return source_damaged(source, 0); });
    }

    // See Mmcif_atom_site_parser.
    void set_row_interest(const Mmcif_row_interest* interest) { parser.set_row_interest(interest); }
    bool models_differ() const { return parser.models_differ(); }

    Mmcif_status status() const { return parser.status(); }
    // For `damaged`: the physical line at which the reading stopped (see
    // Mmcif_atom_site_parser).
    std::uint64_t stop_line() const { return parser.stop_line(); }

private:
    template <typename S>
    static auto source_damaged(const S& s, int) -> decltype(static_cast<bool>(s.damaged())) {
        return s.damaged();
    }
    template <typename S>
    static bool source_damaged(const S&, long) {
        return false;
    }

    Source& source;
    Mmcif_atom_site_parser parser;
};

#endif
