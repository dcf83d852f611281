#include "readers/mmcif_atom_site_columns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace mmcif_field;

namespace {

struct Loop_case {
    const char* name;
    std::vector<std::string> tags;
    bool has_coordinates;
    // The column each field is read from, by field; -1 for none.
    std::vector<std::pair<Field, int>> read_from;
};

// A loop's tags in, the column each field is read from out: the author's
// column wins over the label one wherever it stands, the first of two equal
// columns wins, other categories and unknown columns fill nothing.
TEST(MmcifAtomSiteColumns, EachFieldIsReadFromItsPreferredColumn) {
    const Loop_case cases[] = {
        {"author before label",
         {"_atom_site.auth_atom_id", "_atom_site.label_atom_id", "_atom_site.Cartn_x",
          "_atom_site.Cartn_y", "_atom_site.Cartn_z"},
         true,
         {{f_atom_name, 0}, {f_x, 2}, {f_z, 4}, {f_group, -1}}},
        {"label before author, any letter case",
         {"_ATOM_SITE.LABEL_SEQ_ID", "_atom_site.id", "_Atom_Site.Auth_Seq_Id", "_atom_site.cartn_x",
          "_atom_site.cartn_y", "_atom_site.cartn_z"},
         true,
         {{f_residue_number, 2}, {f_x, 3}}},
        {"only the label column",
         {"_atom_site.Cartn_x", "_atom_site.Cartn_y", "_atom_site.Cartn_z",
          "_atom_site.label_comp_id"},
         true,
         {{f_residue_name, 3}}},
        {"the first of two equal columns",
         {"_atom_site.Cartn_x", "_atom_site.Cartn_x", "_atom_site.Cartn_y", "_atom_site.Cartn_z"},
         true,
         {{f_x, 0}, {f_y, 2}}},
        {"no z", {"_atom_site.Cartn_x", "_atom_site.Cartn_y", "_atom_site.group_PDB"}, false,
         {{f_group, 2}, {f_z, -1}}},
        {"another category first",
         {"_atom_sites.id", "_atom_site.Cartn_x", "_atom_site.Cartn_y", "_atom_site.Cartn_z"}, false,
         {{f_x, -1}}},
    };
    for (const Loop_case& c : cases) {
        SCOPED_TRACE(c.name);
        Mmcif_atom_site_columns columns;
        columns.reset();
        columns.new_loop();
        for (const std::string& tag : c.tags) columns.add_tag(tag);
        EXPECT_EQ(columns.choose(), c.has_coordinates);
        EXPECT_EQ(columns.count(), c.tags.size());
        for (const auto& [field, column] : c.read_from) {
            SCOPED_TRACE(static_cast<int>(field));
            const std::uint16_t at = columns.field_columns()[field];
            EXPECT_EQ(columns.has(field), column >= 0);
            EXPECT_EQ(at == Mmcif_atom_site_columns::no_column ? -1 : static_cast<int>(at), column);
            if (column >= 0) {
                EXPECT_EQ(columns.field_of(static_cast<std::size_t>(column)), field);
            }
        }
        // Every column but the chosen ones fills nothing.
        std::size_t filling = 0;
        for (std::size_t k = 0; k < columns.size(); ++k) filling += columns.field_of(k) != f_none;
        std::size_t chosen = 0;
        for (std::size_t f = 0; f < field_count; ++f) chosen += columns.has(f);
        EXPECT_EQ(filling, chosen);
    }
}

}  // namespace
