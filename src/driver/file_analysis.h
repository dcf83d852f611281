#ifndef RINGCONF_DRIVER_FILE_ANALYSIS_H
#define RINGCONF_DRIVER_FILE_ANALYSIS_H

#include <string>

#include "analysers/residue_rings.h"
#include "analysers/ring_detection.h"
#include "model/analysis_settings.h"
#include "model/file_outcome.h"
#include "model/name_table.h"
#include "model/ring_type.h"
#include "readers/record_filter.h"
#include "readers/structure_reader.h"

// What every file of a run is analysed with; shared read-only by all files.
struct Analysis_setup {
    Analysis_settings settings;
    const Name_table* names;
    // gzip files are decoded on a second thread (a run with one analysis thread).
    bool inflate_ahead = false;
};

// Classifies a ring whose points and atom names are filled in: the rules'
// conformation (by the rules of the ring type, see rules_for), the
// Cremer-Pople parameters and descriptor in the numbering the names call
// for (unless order is positional).
void describe_ring(Ring_type type, Order_rule order, Ring_result& ring);

// The outcome of input-list line `line`, too long to be a path.
File_outcome too_long_line_outcome(const std::string& list_path, std::uint64_t line);

// Analyses one input-list line's file: reads it, finds its ring, classifies
// it, and returns everything as a value; writes nothing. One analyser keeps
// its reading buffers from file to file; it is used by one thread at a time.
class File_analyser {
public:
    explicit File_analyser(const Analysis_setup& setup);

    File_outcome analyse(const std::string& path);

private:
    void read_ligand(File_outcome& outcome);
    void read_every_residue(File_outcome& outcome);
    // The reading messages of a record, if any (told inline: nearly every
    // record has none).
    void note_problem(File_outcome& outcome, Record_problem problem, const Atom& atom) {
        if (problem != Record_problem::none) note_record_problem(outcome, problem, atom);
    }
    void note_record_problem(File_outcome& outcome, Record_problem problem, const Atom& atom);
    // The gzip damage message, after the last record.
    void note_end(File_outcome& outcome);

    Analysis_setup setup;
    const Analysis_settings& settings;
    Structure_reader reader;
    Ring_finder finder;
    // Every-residue mode's residues; their memory is kept from file to file.
    Residue_rings residues;
    // The records that can still matter: in the default mode the ring atoms
    // of the ligand the first record names; in every-residue mode the
    // listed residues' records (built once). Other records are only checked
    // for the reading messages.
    // The records of the ligand's ring atoms (made at a file's first
    // record) and of the listed residues.
    Record_filter ligand_filter;
    Record_filter residue_filter;
};

#endif
