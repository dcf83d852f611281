#ifndef RINGCONF_ANALYSERS_LIGAND_ASSIGNMENT_H
#define RINGCONF_ANALYSERS_LIGAND_ASSIGNMENT_H

#include <array>
#include <cstddef>
#include <string>

#include "analysers/ring_check.h"
#include "model/atom.h"
#include "model/file_outcome.h"
#include "model/name_table.h"
#include "model/ring_result.h"

// Finds the one ring of a file whose first record names the ligand: the
// residue name of the first record (as it stands, blanks included) must be
// in the name list, and each ring position is filled by the record whose
// trimmed atom name the position accepts. Later records are matched by atom
// name only. Fed the file's records in order, one at a time.
class Ligand_assignment {
public:
    Ligand_assignment(const Name_table& names, std::size_t ring_size);

    // One record of the file, in file order.
    void add(const Atom& atom);

    // After the last record: ok with the ring's points and the residue of
    // its first position in `ring`, or why no ring was found: `detail`
    // holds the name of the atom found twice, or the names the unfilled
    // positions accept (blank-separated, see append_position_names).
    File_status finish(Ring_result& ring, std::string& detail);

private:
    const Name_table& names;
    std::size_t size;
    const Ring_names* ligand = nullptr;
    bool first = true;
    File_status failure = File_status::ok;
    std::string twice;
    std::array<bool, max_ring_size> found{};
    // Per position what the listed-ring check needs of the atom that fills
    // it: its name and element field as in the file, and its position.
    struct Slot {
        std::string name;
        std::string element;
        bool name_in_pdb_columns = false;
        Point_3D position;
    };
    std::array<Slot, max_ring_size> atoms{};
    Residue_id residue;
};

#endif
