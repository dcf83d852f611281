#include "analysers/ligand_assignment.h"

#include "model/text.h"

Ligand_assignment::Ligand_assignment(const Name_table& names_, std::size_t ring_size)
    : names(names_), size(ring_size) {}

void Ligand_assignment::add(const Atom& atom) {
    if (first) {
        first = false;
        ligand = names.find(atom.residue_name);
        if (ligand == nullptr) failure = File_status::not_recognized;
    }
    if (failure != File_status::ok) return;

    const std::string_view name = strip_view(atom.atom_name);
    const int position = ligand->position_of(name);
    if (position < 0 || static_cast<std::size_t>(position) >= size) return;
    // A record whose coordinates could not all be read never fills a ring
    // position: the ring would be classified from half-read data.
    if (!atom.coordinates_read) return;
    const std::size_t p = static_cast<std::size_t>(position);
    if (found[p]) {
        failure = File_status::atom_twice;
        twice.assign(name);
        return;
    }
    found[p] = true;
    Slot& slot = atoms[p];
    slot.name.assign(atom.atom_name);
    slot.name_in_pdb_columns = atom.name_in_pdb_columns;
    slot.element.assign(atom.element);
    slot.position = atom.coordinates;
    if (p == 0) {
        residue.residue_name.assign(atom.residue_name);
        residue.chain.assign(atom.chain);
        residue.insertion_code.assign(atom.insertion_code);
        residue.alt_location.assign(atom.alt_location);
        residue.residue_number = atom.residue_number;
        residue.model = atom.model;
    }
}

File_status Ligand_assignment::finish(Ring_result& ring, std::string& detail) {
    if (failure == File_status::atom_twice) detail = twice;
    if (failure != File_status::ok) return failure;
    // No record at all: nothing could be found.
    if (ligand == nullptr) return File_status::missing_atoms;
    for (std::size_t p = 0; p < size; ++p) {
        if (found[p]) continue;
        if (!detail.empty()) detail.push_back(' ');
        append_position_names(detail, *ligand, p);
    }
    if (!detail.empty()) return File_status::missing_atoms;
    std::array<Detection_atom, max_ring_size> listed{};
    for (std::size_t p = 0; p < size; ++p) {
        ring.points[p] = atoms[p].position;
        add_ring_atom_name(ring, strip_view(atoms[p].name));
        listed[p] = {atoms[p].name, atoms[p].name_in_pdb_columns, atoms[p].element, ' ',
                     atoms[p].position};
    }
    ring.size = static_cast<std::uint8_t>(size);
    ring.residue = residue;
    check_listed_ring(ring, listed);
    return File_status::ok;
}
