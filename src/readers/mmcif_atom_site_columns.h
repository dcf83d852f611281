#ifndef RINGCONF_READERS_MMCIF_ATOM_SITE_COLUMNS_H
#define RINGCONF_READERS_MMCIF_ATOM_SITE_COLUMNS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mmcif_field {

// The fields of an `_atom_site` row the reader knows, one slot each.
enum Field : std::uint8_t {
    f_group,
    f_atom_name,
    f_alt_id,
    f_residue_name,
    f_chain,
    f_residue_number,
    f_insertion_code,
    f_x,
    f_y,
    f_z,
    f_occupancy,
    f_b_factor,
    f_element,
    f_model_number,
    field_count,
    f_none = 0xff,
};

}  // namespace mmcif_field

// Whether a tag is one of the `_atom_site` category (`_atom_site.`, in any
// letter case).
bool is_atom_site_tag(std::string_view tag);

// The field an `_atom_site.` tag fills, and which of the field's two
// columns it is (0: the author's, used when present; 1: the label, used
// otherwise); false for the columns not read and other categories' tags.
bool find_atom_site_column(std::string_view tag, std::uint8_t& field, std::uint8_t& choice);

// The columns of the loop being read, from its tags: the field of each
// (f_none for the others), and once the rows start, which fields the loop
// has and the column of each.
class Mmcif_atom_site_columns {
public:
    static constexpr std::uint16_t no_column = 0xffff;

    // Forgets every column, for a new file.
    void reset();
    // Forgets the columns of the last loop, for the loop that `loop_` opens.
    void new_loop();
    // The loop's next tag; its first one tells whether the loop is the
    // `_atom_site` one, whose columns alone fill fields.
    void add_tag(std::string_view tag);
    bool is_atom_site() const { return atom_site; }

    // Before the rows: keeps, per field, the preferred one of the columns
    // the loop has, and marks every other column for that field as not
    // read. False when the loop lacks Cartn_x, Cartn_y or Cartn_z.
    bool choose();

    // The loop's columns so far, and the field of one (f_none for none).
    std::size_t size() const { return column_field.size(); }
    std::uint8_t field_of(std::size_t column) const { return column_field[column]; }

    // Once chosen: how many columns the rows have, whether the loop has a
    // field, and by field the column it is read from (no_column for none).
    std::size_t count() const { return column_count; }
    bool has(std::size_t field) const { return loop_has[field]; }
    const bool* has_fields() const { return loop_has.data(); }
    const std::uint16_t* field_columns() const { return field_column.data(); }

private:
    bool atom_site = false;
    std::vector<std::uint8_t> column_field;
    std::vector<std::uint8_t> column_choice;
    std::size_t column_count = 0;  // column_field.size(), once chosen
    std::array<bool, mmcif_field::field_count> loop_has{};
    std::array<std::uint16_t, mmcif_field::field_count> field_column{};
};
#endif
