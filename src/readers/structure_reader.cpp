/*
 * Tells a file's format and hands out its records in one form. open reads up to the first
 * significant line, then either feeds it to the mmCIF parser or keeps it for next to take as PDB;
 * a PDB reading can still go over to mmCIF until the first atom record. The mmcif flag steers
 * next, set_filter and the ending methods, so set_filter belongs after open, which drops the
 * filter in force.
 */
#include "readers/structure_reader.h"

#include "model/text.h"
#include "readers/mmcif_atom_site_reader.h"
#include "readers/mmcif_start.h"
#include "readers/number_parser.h"

namespace {

bool is_blank_or_comment(std::string_view line) {
    const std::string_view text = strip_view(line);
    return text.empty() || text.front() == '#';
}

// mmCIF without its `data_` line: the first significant line opens a loop
// or is a tag.
bool opens_mmcif_without_data_line(std::string_view line) {
    // front() needs a line that is not blank; open has ruled blank lines out before it calls this.
    const std::string_view text = strip_view(line);
    return text.front() == '_' || (text.size() >= 5 && (text[0] == 'l' || text[0] == 'L') &&
                                   (text.substr(1, 4) == "oop_" || text.substr(1, 4) == "OOP_"));
}

}  // namespace

void Structure_reader::set_filter(const Record_filter* filter) {
    if (filter == nullptr) {
        interest = nullptr;
        parser.set_row_interest(nullptr);
        return;
    }
    if (mmcif) {
        // The comparison is with a copy of the filter's content, not its address, so a caller may
        // change a filter in place and set it again, and equal filters for file after file cost no
        // rebuilding.
        if (!have_mmcif_form || !(mmcif_form_of == *filter)) {
            mmcif_form.set(*filter);
            mmcif_form_of = *filter;
            have_mmcif_form = true;
        }
        parser.set_row_interest(&mmcif_form);
    } else {
        if (!have_pdb_form || !(pdb_form_of == *filter)) {
            pdb_form.set(*filter);
            pdb_form_of = *filter;
            have_pdb_form = true;
        }
        interest = &pdb_form;
    }
}

bool Structure_reader::open(const std::string& path) {
    model = 1;
    saw_model = false;
    mmcif = false;
    content = false;
    atom_record = false;
    loop_line = 0;
    has_pending = false;
    parser.set_row_interest(nullptr);
    interest = nullptr;
    if (path.find('\0') != std::string::npos) return false;
    if (!lines.open(path)) return false;

    // The format: told by the first significant line.
    std::string_view line;
    std::uint64_t skipped = 0;
    while (lines.next_line(line)) {
        if (is_blank_or_comment(line)) {
            ++skipped;
            continue;
        }
        content = true;
        const bool block_opens = is_mmcif_start(line);
        if (block_opens || opens_mmcif_without_data_line(line)) {
            mmcif = true;
            if (block_opens) {
                parser.reset();
            } else {
                parser.reset_inside_block();
            }
            // The lines before count for the physical line numbers; as
            // blank or comment lines they hold nothing else.
            for (std::uint64_t i = 0; i < skipped; ++i) parser.give_line(std::string_view());
            parser.give_line(line);
        } else {
            // This is a view, not a copy: it relies on the line staying in place until next has
            // used it, which happens before lines is asked for another.
            pending = line;
            has_pending = true;
        }
        break;
    }
    // A file of blank and comment lines alone also opens; content then stays false.
    return true;
}

void Structure_reader::turns_out_mmcif(std::string_view line) {
    const std::string_view text = strip_view(line);
    const std::uint64_t number = lines.line_count();
    if (text.size() == 5 && (text == "loop_" || text == "LOOP_")) {
        loop_line = number;
        return;
    }
    constexpr std::string_view tag = "_atom_site.";
    // The tag must start in the first column and in lower case, as the unstripped line is
    // compared.
    if (line.size() < tag.size() || line.substr(0, tag.size()) != tag) return;
    mmcif = true;
    parser.reset_inside_block();
    for (std::uint64_t n = 1; n < number; ++n) parser.give_line(std::string_view());
    // A loop_ right before the tag opens its loop: both go as one line.
    if (loop_line + 1 == number) {
        joined.assign("loop_ ");
        joined.append(line);
        parser.give_line(joined);
    } else {
        parser.give_line(line);
    }
}

void Structure_reader::start_model(std::string_view line) {
    // The model serial stands in columns 11-14; a MODEL record without a
    // readable one counts on from the previous model.
    const char* pos = line.data() + 6;
    int number = 0;
    if (extract_int(pos, line.data() + line.size(), number)) {
        model = number;
    } else if (saw_model) {
        // After MODEL 5 an unreadable serial gives 6; on the first MODEL record it leaves the 1
        // set by open.
        ++model;
    }
    saw_model = true;
}

bool Structure_reader::next_mmcif(Atom& atom, Record_problem& problem) {
    for (;;) {
        // gzip damage is reported as such (see ending); the rows read
        // before it are complete.
        if (!next_mmcif_row(parser, lines, row, [] { return false; })) return false;
        if (!row.is_record()) continue;
        atom.atom_name = row.atom_name;
        atom.residue_name = row.residue_name;
        atom.chain = row.chain;
        atom.insertion_code = row.insertion_code;
        atom.alt_location = row.alt_id;
        atom.element = row.element;
        // The caller's atom may still hold a PDB record's values, so the fields without an mmCIF
        // counterpart are set too.
        atom.residue_columns = std::string_view();
        atom.coordinates = row.coordinates;
        atom.coordinates_read = row.coordinates_read;
        atom.line_number = row.line_number;
        // 0 stands for a missing number as well as for a residue numbered 0.
        atom.residue_number = row.has_residue_number ? row.residue_number : 0;
        atom.model = row.model_number;
        atom.name_in_pdb_columns = false;
        problem = row.coordinates_read ? Record_problem::none : Record_problem::bad_coordinates;
        return true;
    }
}

Structure_reader::Ending Structure_reader::ending() const {
    // This test comes first because a broken gzip stream can also cut the mmCIF text inside a row,
    // and the gzip fault is then the cause to report.
    if (lines.damaged()) return Ending::gzip_damaged;
    if (mmcif) {
        switch (parser.status()) {
            case Mmcif_status::damaged:
                return Ending::mmcif_damaged;
            case Mmcif_status::no_coordinates:
                return Ending::mmcif_without_coordinates;
            default:
                break;
        }
    }
    return Ending::complete;
}

std::uint64_t Structure_reader::ending_line() const {
    // Asking ending rather than the parser keeps the line count in use when gzip damage is what
    // ended the reading.
    if (mmcif && ending() == Ending::mmcif_damaged) return parser.stop_line();
    return lines.line_count();
}
