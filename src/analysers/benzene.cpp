#include "analysers/benzene.h"

#include "pdb/atom.h"

namespace {

const double plane_tolerance = 0.1;

}  // namespace

Benzene::Benzene(std::string path) : Six_atom_ring(std::move(path)) {}

Benzene::~Benzene() {
    for (Atom*& atom : ring_atoms) {
        delete atom;
        atom = nullptr;
    }
}

bool Benzene::initialize(const std::vector<Atom*>& atoms) {
    return assign_ring_atoms(atoms, ring_atoms, size);
}

bool Benzene::is_flat() const {
    return plane_found && off_plane_atoms_on_both_planes(plane_tolerance);
}

bool Benzene::analyse() {
    if (!may_analyse()) return false;
    plane_found = find_plane(plane_tolerance);
    conformation = conformation_code(is_flat() ? "FLAT" : "UNDEFINIED");
    analysed = true;
    return true;
}
