#ifndef RINGCONF_READERS_MMCIF_ROW_INTEREST_H
#define RINGCONF_READERS_MMCIF_ROW_INTEREST_H

#include <cstddef>
#include <string_view>

#include "model/name_table.h"
#include "model/text.h"

// Which `_atom_site` rows a consumer needs in full: those whose (trimmed)
// atom name one of a ligand's first ring positions accepts, or whose
// (trimmed) residue name a name table lists. An mmCIF parser told of an
// interest passes over the other rows after checking that their
// coordinates read, so a consumer that ignores every row outside the
// interest sees no difference but the cost.
class Mmcif_row_interest {
public:
    // The rows whose atom name one of the first `ring_size` positions of
    // `names` accepts; no row when `names` is null.
    void set_atom_names(const Ring_names* names_, std::size_t ring_size_) {
        by_atom = true;
        ring = names_;
        size = ring_size_;
        table = nullptr;
    }
    // The rows whose residue name the table lists.
    void set_residue_names(const Name_table& table_) {
        by_atom = false;
        ring = nullptr;
        table = &table_;
    }

    bool wanted(std::string_view residue_name, std::string_view atom_name) const {
        if (by_atom) {
            if (ring == nullptr) return false;
            const int position = ring->position_of(strip_view(atom_name));
            return position >= 0 && static_cast<std::size_t>(position) < size;
        }
        return table != nullptr && table->find(strip_view(residue_name)) != nullptr;
    }

private:
    bool by_atom = true;
    const Ring_names* ring = nullptr;
    std::size_t size = 0;
    const Name_table* table = nullptr;
};

#endif
