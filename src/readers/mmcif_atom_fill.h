#ifndef RINGCONF_READERS_MMCIF_ATOM_FILL_H
#define RINGCONF_READERS_MMCIF_ATOM_FILL_H

#include <cstdint>

#include "readers/mmcif_atom.h"
#include "readers/mmcif_atom_site_columns.h"

// A row from its fields: `row` has text(field), the field's text (empty for
// a null value or a field the loop lacks), and decimal(field, value) and
// integer(field, value), whether that text is a number and which, and
// decimals(f0, f1, f2, values), decimal() of three fields.
template <typename Row>
inline void fill_mmcif_atom(Mmcif_atom& atom, const Row& row, bool has_group,
                            std::uint64_t first_line, bool occupancy_and_b) {
    using namespace mmcif_field;
    atom.group = row.text(f_group);
    atom.has_group = has_group;
    atom.atom_name = row.text(f_atom_name);
    atom.alt_id = row.text(f_alt_id);
    atom.residue_name = row.text(f_residue_name);
    atom.chain = row.text(f_chain);
    atom.insertion_code = row.text(f_insertion_code);
    atom.element = row.text(f_element);

    atom.residue_number = 0;
    atom.has_residue_number = row.integer(f_residue_number, atom.residue_number);
    if (!atom.has_residue_number) atom.residue_number = 0;

    double xyz[3] = {0.0, 0.0, 0.0};
    atom.coordinates_read = row.decimals(f_x, f_y, f_z, xyz);
    atom.coordinates = Point_3D(xyz[0], xyz[1], xyz[2]);

    atom.occupancy = 0.0;
    atom.b_factor = 0.0;
    atom.has_occupancy = occupancy_and_b && row.decimal(f_occupancy, atom.occupancy);
    atom.has_b_factor = occupancy_and_b && row.decimal(f_b_factor, atom.b_factor);

    atom.model_number = 1;
    if (!row.integer(f_model_number, atom.model_number)) atom.model_number = 1;

    atom.line_number = first_line;
}
#endif
