#ifndef RINGCONF_MODEL_ATOM_H
#define RINGCONF_MODEL_ATOM_H

#include <cstdint>
#include <string_view>

#include "geometry/point_3D.h"

// One atom record as a reader hands it out, whatever the file format. The
// text fields are views into the reader's buffer, exactly as they stand in
// the file (PDB columns keep their blanks): they stay valid only until the
// reader's next record.
struct Atom {
    std::string_view atom_name;
    std::string_view residue_name;
    std::string_view chain;
    std::string_view insertion_code;
    std::string_view alt_location;
    std::string_view element;
    // PDB columns 18-27 (residue name, chain, residue number, insertion
    // code) as they stand; empty for other formats. Two records with the
    // same columns belong to the same residue of a model.
    std::string_view residue_columns;
    Point_3D coordinates;
    // The physical line of the record in the (decompressed) file, from 1.
    std::uint64_t line_number = 0;
    std::int32_t residue_number = 0;
    // From MODEL records; 1 in a file without them.
    std::int32_t model = 1;
    // False when x, y and z were not all read: such an atom has no position.
    bool coordinates_read = false;
    // The atom name is PDB's four name columns, blanks included (the
    // element symbol's place in them tells the element); else a name token.
    bool name_in_pdb_columns = false;
};

#endif
