#ifndef RINGCONF_READERS_PDB_RECORD_H
#define RINGCONF_READERS_PDB_RECORD_H

#include <string_view>

#include "model/atom.h"

// A record line starts with exactly "ATOM  " or "HETATM".
inline bool is_pdb_atom_record(std::string_view line) {
    return line.size() >= 6 &&
           (line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0);
}

// What reading a record's columns ran into. Each stops the reading of the
// record where it arose.
enum class Record_problem {
    none,
    // 52 characters or fewer: no field is read.
    too_short,
    // No serial number in columns 7-11: no further field is read.
    bad_serial,
    // x, y and z (columns 31-54) not all read; the names are read.
    bad_coordinates,
};

// Reads the fields of an ATOM or HETATM record line (without its line end)
// into `atom`, whose views then point into `line`. Fields that were not
// reached keep the values of an empty record: four blanks for the atom name,
// three for the residue name, one each for alternate location, chain and
// insertion code, no element. `line_number` and `model` are the caller's.
//
// Numbers are read as whitespace-separated stream extraction would read
// them from their columns; in particular x, y and z are three numbers of
// the span 31-54, so a blank x field makes the y value land in x.
Record_problem read_pdb_record(std::string_view line, Atom& atom);

// What read_pdb_record would return for `line`, without converting any
// field: the record's length, serial and coordinate span are only checked
// for the shapes that nearly every record has, and a record of any other
// shape is read in full to tell. For passing over the records that cannot
// matter to the caller while keeping their problems.
Record_problem check_pdb_record(std::string_view line);

#endif
