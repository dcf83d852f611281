#ifndef RINGCONF_READERS_STRUCTURE_READER_H
#define RINGCONF_READERS_STRUCTURE_READER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "model/atom.h"
#include "readers/line_reader.h"
#include "readers/mmcif_atom.h"
#include "readers/mmcif_atom_site_parser.h"
#include "readers/pdb_record.h"
#include "readers/mmcif_row_interest.h"
#include "readers/pdb_record_interest.h"
#include "readers/record_filter.h"

// Hands out the atom records of a structure file one at a time, in file
// order, with their physical line numbers and model numbers, whatever the
// format: a file whose first line that is neither blank nor a `#` comment
// starts with `data_`, `loop_` or `_`, or that holds an `_atom_site.` tag
// before any ATOM or HETATM record, is read as mmCIF (its `_atom_site`
// rows), every other file as PDB (its ATOM and HETATM records). Plain and gzip files are read
// alike (see line_reader.h). One reader serves many files in turn and keeps
// its buffers from file to file.
class Structure_reader {
public:
    // How the reading of a file ended.
    enum class Ending {
        // The whole file was read.
        complete,
        // gzip data damaged: the lines before the fault were read.
        gzip_damaged,
        // mmCIF data damaged (cut inside a row, a quoted value or a text
        // field, or malformed): the rows before were read.
        mmcif_damaged,
        // An mmCIF file without `_atom_site` coordinates.
        mmcif_without_coordinates,
    };

    Structure_reader() { parser.read_occupancy_and_b_factor(false); }
    Structure_reader(const Structure_reader&) = delete;
    Structure_reader& operator=(const Structure_reader&) = delete;

    // Opens a file; false when it cannot be opened (or names a directory,
    // or the path holds a NUL byte, which no file name does).
    bool open(const std::string& path);

    // The next atom record; false at the end of the file. `problem` tells
    // what reading the record's fields ran into; the atom is handed out
    // whatever it is, holding what was read. The atom's views stay valid
    // until the next call.
    [[gnu::always_inline]] bool next(Atom& atom, Record_problem& problem) {
        if (mmcif) return next_mmcif(atom, problem);
        std::string_view line;
        if (has_pending) {
            has_pending = false;
            line = pending;
            if (take_pdb_line(line, atom, problem)) return true;
        }
        while (lines.next_line(line)) {
            if (take_pdb_line(line, atom, problem)) return true;
            // mmCIF after all (see take_pdb_line).
            if (mmcif) return next_mmcif(atom, problem);
        }
        return false;
    }

    // From the next record of the open file on, records outside `filter`
    // that read without a problem are passed over instead of handed out
    // (see record_filter.h); null: every record is handed out, as after
    // open(). The reader makes the fast form of the filter for the file's
    // format (kept while the filter given stays the same).
    void set_filter(const Record_filter* filter);

    // After the last record: how the reading ended, and the line number that
    // goes with it (the last complete line for gzip damage, the line where
    // the reading stopped for mmCIF damage).
    Ending ending() const;
    std::uint64_t ending_line() const;
    bool is_mmcif() const { return mmcif; }
    // Whether the file holds a line that is neither blank nor a `#` comment,
    // and (PDB) an ATOM or HETATM record, handed out or passed over, so far.
    bool saw_content() const { return content; }
    bool saw_atom_record() const { return atom_record; }

    // Whether the file has MODEL records (PDB) or more than one model
    // number (mmCIF), so far.
    bool has_models() const { return mmcif ? parser.models_differ() : saw_model; }
    void close() { lines.close(); }
    // Whether gzip files opened later are decoded on a second thread.
    void inflate_ahead(bool on) { lines.inflate_ahead(on); }

private:
    // Inlined into next(): it runs once per line of a PDB file.
    [[gnu::always_inline]] bool take_pdb_line(std::string_view line, Atom& atom,
                                              Record_problem& problem) {
        if (is_pdb_atom_record(line)) {
            atom_record = true;
            if (interest != nullptr && !interest->may_match(line) &&
                check_pdb_record(line) == Record_problem::none) {
                return false;
            }
            problem = read_pdb_record(line, atom);
            atom.line_number = lines.line_count();
            atom.model = model;
            atom.name_in_pdb_columns = true;
            return true;
        }
        if (line.size() >= 6 && line.compare(0, 6, "MODEL ") == 0) {
            start_model(line);
        } else if (!atom_record && !line.empty() &&
                   (line[0] == '_' || line[0] == 'l' || line[0] == 'L')) {
            // An `_atom_site.` tag before any atom record: mmCIF.
            turns_out_mmcif(line);
        }
        return false;
    }
    void start_model(std::string_view line);
    // A line of a file read as PDB before its first atom record: notes a
    // `loop_` line, and at an `_atom_site.` tag goes over to mmCIF, the
    // parser given a blank line for each line before and then the tag
    // (after the `loop_` of the line before, if there is one).
    void turns_out_mmcif(std::string_view line);
    bool next_mmcif(Atom& atom, Record_problem& problem);

    Line_reader lines;
    const Pdb_record_interest* interest = nullptr;
    // The fast forms of the filter, and the filter each was made from.
    Pdb_record_interest pdb_form;
    Mmcif_row_interest mmcif_form;
    Record_filter pdb_form_of;
    Record_filter mmcif_form_of;
    bool have_pdb_form = false;
    bool have_mmcif_form = false;
    // PDB: the first significant line, read to tell the format, not handed
    // out yet.
    std::string_view pending;
    bool has_pending = false;
    std::int32_t model = 1;
    bool saw_model = false;
    bool mmcif = false;
    bool content = false;
    bool atom_record = false;
    // The physical line of the last `loop_` line so far (PDB).
    std::uint64_t loop_line = 0;
    std::string joined;
    Mmcif_atom_site_parser parser;
    Mmcif_atom row;
};

#endif
