// The `_atom_site` columns: which tag fills which field, and the choice
// between a field's author and label columns.

#include "readers/mmcif_atom_site_columns.h"

#include "readers/cif_tokenizer.h"

using namespace mmcif_field;

namespace {

// The closing dot keeps out categories whose names only begin alike, such as
// `_atom_site_anisotrop.`.
constexpr std::string_view atom_site_prefix = "_atom_site.";

struct Column_name {
    std::string_view name;  // lower case, after the category prefix
    Field field;
    std::uint8_t choice;  // 0: used when present; 1: used otherwise
};

// A choice must stay 0 or 1: the parser numbers pair slots as 2 * field + choice, and choose()
// takes 2 as worse than either.
constexpr Column_name column_names[] = {
    {"group_pdb", f_group, 0},
    {"auth_atom_id", f_atom_name, 0},
    {"label_atom_id", f_atom_name, 1},
    {"label_alt_id", f_alt_id, 0},
    {"auth_comp_id", f_residue_name, 0},
    {"label_comp_id", f_residue_name, 1},
    {"auth_asym_id", f_chain, 0},
    {"label_asym_id", f_chain, 1},
    {"auth_seq_id", f_residue_number, 0},
    {"label_seq_id", f_residue_number, 1},
    {"pdbx_pdb_ins_code", f_insertion_code, 0},
    {"cartn_x", f_x, 0},
    {"cartn_y", f_y, 0},
    {"cartn_z", f_z, 0},
    {"occupancy", f_occupancy, 0},
    {"b_iso_or_equiv", f_b_factor, 0},
    {"type_symbol", f_element, 0},
    {"pdbx_pdb_model_num", f_model_number, 0},
};

}  // namespace

bool is_atom_site_tag(std::string_view tag) {
    return cif::starts_with_nocase(tag, atom_site_prefix);
}

// Both outputs are written only on a match, so a caller sets its own defaults first.
bool find_atom_site_column(std::string_view tag, std::uint8_t& field, std::uint8_t& choice) {
    if (!is_atom_site_tag(tag)) return false;
    const std::string_view name = tag.substr(atom_site_prefix.size());
    for (const Column_name& column : column_names) {
        if (cif::equal_nocase(name, column.name)) {
            field = column.field;
            choice = column.choice;
            return true;
        }
    }
    return false;
}

void Mmcif_atom_site_columns::reset() {
    atom_site = false;
    column_field.clear();
    column_choice.clear();
    column_count = 0;
    loop_has.fill(false);
    field_column.fill(no_column);
}

// The results of the last choose() stay in place until the next one replaces them.
void Mmcif_atom_site_columns::new_loop() {
    atom_site = false;
    column_field.clear();
    column_choice.clear();
}

void Mmcif_atom_site_columns::add_tag(std::string_view tag) {
    // No column yet means this is the first tag. Every tag adds an entry below, even one not read,
    // so an index here is also the value's position in a row.
    if (column_field.empty()) atom_site = is_atom_site_tag(tag);
    std::uint8_t field = f_none;
    std::uint8_t choice = 0;
    if (atom_site && !find_atom_site_column(tag, field, choice)) field = f_none;
    column_field.push_back(field);
    column_choice.push_back(choice);
}

// With label_atom_id in column 0 and auth_atom_id in column 1, the best choice is 0: column 0
// becomes f_none and field_column[f_atom_name] is 1.
bool Mmcif_atom_site_columns::choose() {
    std::array<std::uint8_t, field_count> best;
    best.fill(2);
    for (std::size_t c = 0; c < column_field.size(); ++c) {
        const std::uint8_t f = column_field[c];
        if (f != f_none && column_choice[c] < best[f]) best[f] = column_choice[c];
    }
    loop_has.fill(false);
    for (std::size_t c = 0; c < column_field.size(); ++c) {
        const std::uint8_t f = column_field[c];
        if (f == f_none) continue;
        // The second test settles a repeated tag: the first column of the best choice wins, and
        // later ones are not read.
        if (column_choice[c] != best[f] || loop_has[f]) {
            column_field[c] = f_none;
        } else {
            loop_has[f] = true;
        }
    }
    field_column.fill(no_column);
    // The bound keeps each index within 16 bits and distinct from the no_column mark.
    for (std::size_t c = 0; c < column_field.size() && c < no_column; ++c) {
        if (column_field[c] != f_none) field_column[column_field[c]] = static_cast<std::uint16_t>(c);
    }
    column_count = column_field.size();
    // On false, start_rows() ends the reading with no_coordinates.
    return loop_has[f_x] && loop_has[f_y] && loop_has[f_z];
}
