#ifndef RINGCONF_READERS_MMCIF_ATOM_H
#define RINGCONF_READERS_MMCIF_ATOM_H

#include <cstdint>
#include <string_view>

#include "geometry/point_3D.h"

// One row of the `_atom_site` category of an mmCIF file, as the mmCIF
// readers hand it out. The text fields are views that stay valid until the
// reader is asked for its next row.
//
// A text field is the value as written, without its quotes; it is empty when
// the value is the null `?` or `.` (unquoted) or when the loop has no column
// for it. A quoted '?' or '.' is the one-character text it shows.
//
// Where the category offers two columns for a field, the author's column
// (`auth_...`) is used when the loop has it, else the label column
// (`label_...`); the choice is made once per loop, not per row.
struct Mmcif_atom {
    // group_PDB: "ATOM" or "HETATM" in the archive's files. When the loop
    // has no group_PDB column, `has_group` is false and every row counts as
    // a coordinate record (see is_record).
    std::string_view group;
    bool has_group = false;

    std::string_view atom_name;       // auth_atom_id, else label_atom_id
    std::string_view alt_id;          // label_alt_id
    std::string_view residue_name;    // auth_comp_id, else label_comp_id
    std::string_view chain;           // auth_asym_id, else label_asym_id
    std::string_view insertion_code;  // pdbx_PDB_ins_code
    std::string_view element;         // type_symbol

    // auth_seq_id, else label_seq_id; `has_residue_number` is false when the
    // value is null, no integer, or the loop has neither column.
    int residue_number = 0;
    bool has_residue_number = false;

    // Cartn_x, Cartn_y, Cartn_z, each the correctly rounded double of its
    // decimal text. `coordinates_read` is false when any of the three is
    // null or no number; the unreadable ones are then 0.
    Point_3D coordinates;
    bool coordinates_read = false;

    double occupancy = 0.0;  // occupancy
    bool has_occupancy = false;
    double b_factor = 0.0;  // B_iso_or_equiv
    bool has_b_factor = false;

    // pdbx_PDB_model_num; 1 when the loop has no such column or the value is
    // null or no integer.
    int model_number = 1;

    // The physical line (from 1) that holds the row's first value.
    std::uint64_t line_number = 0;

    // Whether the row is an ATOM or HETATM record (see is_coordinate_record).
    bool is_record() const;
};

// Whether a row is an ATOM or HETATM record, from its group_PDB value
// (`has_group`: the loop has that column): always, when it has none.
inline bool is_coordinate_record(bool has_group, std::string_view group) {
    return !has_group || group == "ATOM" || group == "HETATM";
}

inline bool Mmcif_atom::is_record() const { return is_coordinate_record(has_group, group); }

#endif
