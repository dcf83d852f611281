#ifndef RINGCONF_TESTS_PDB_REFERENCE_ATOM_READER_H
#define RINGCONF_TESTS_PDB_REFERENCE_ATOM_READER_H

// A deliberately plain record reader: every number is read by `>>` from a
// std::istringstream that holds only the columns of its field, and x, y, z
// are read from one stream over columns 31-54. It is slow and obviously
// right, which is what the fast reader in Atom::read_entry is checked
// against (tests/pdb) and measured against (bench).

#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "pdb/atom.h"

namespace reference {

// A stream over the given columns (1-based, inclusive; cut at the line end),
// reading as the classic locale does.
inline std::istringstream field_stream(const std::string& line, std::size_t first,
                                       std::size_t last) {
    std::istringstream in(line.substr(first - 1, last - first + 1));
    in.imbue(std::locale::classic());
    return in;
}

// Parses `line` into `atom` and writes the record messages to standard
// output, with the same steps and messages as Atom::read_entry.
inline void read_entry(Atom& atom, const std::string& line) {
    const std::size_t length = line.size();
    if (length <= 52) {
        std::cout << "The line number " << atom.line_number << " is too short!" << std::endl;
        return;
    }

    const std::string type = line.substr(0, 6);
    if (type == "ATOM  ") {
        atom.record_type = 1;
    } else if (type == "HETATM") {
        atom.record_type = 2;
    } else {
        return;
    }

    {
        std::istringstream in = field_stream(line, 7, 11);
        if (!(in >> atom.serial_number)) {
            std::cout << "Line " << atom.line_number << ": Error reading atom number!"
                      << std::endl;
            return;
        }
    }

    atom.atom_name = line.substr(12, 4);
    atom.alt_location = line[16];
    atom.residue_name = line.substr(17, 3);
    atom.chain_id = line[21];

    {
        std::istringstream in = field_stream(line, 23, 26);
        in >> atom.residue_number;
    }

    atom.insertion_code = line[26];

    {
        std::istringstream in = field_stream(line, 31, 54);
        if (!(in >> atom.coordinates.x >> atom.coordinates.y >> atom.coordinates.z)) {
            std::cout << "Line " << atom.line_number << ": Error while reading coordinates!"
                      << std::endl;
            return;
        }
        atom.coordinates_read = true;
    }

    if (length >= 60) {
        std::istringstream in = field_stream(line, 55, 60);
        atom.has_occupancy = static_cast<bool>(in >> atom.occupancy);
    }
    if (length >= 66) {
        std::istringstream in = field_stream(line, 61, 66);
        atom.has_temperature_factor = static_cast<bool>(in >> atom.temperature_factor);
    }
    if (length >= 78) atom.element = line.substr(76, 2);
    if (length >= 80) atom.charge = line.substr(78, 2);
}

}  // namespace reference

#endif
