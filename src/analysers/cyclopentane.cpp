#include "analysers/cyclopentane.h"

#include <cmath>

#include "geometry/angle.h"
#include "geometry/plane_3D.h"
#include "pdb/atom.h"

namespace {

const double plane_tolerance = 0.1;
const double envelope_distance = 0.6;
const double twist_angle_offset = 10.5;
const double twist_angle_limit = 1.0;
const double twist_distance = 0.54;

}  // namespace

Cyclopentane::Cyclopentane(std::string path) : Five_atom_ring(std::move(path)) {
    register_conformation("ENVELOPE", 3);
    register_conformation("TWIST", 4);
}

Cyclopentane::~Cyclopentane() {
    for (Atom*& atom : ring_atoms) {
        delete atom;
        atom = nullptr;
    }
}

bool Cyclopentane::initialize(const std::vector<Atom*>& atoms) {
    return assign_ring_atoms(atoms, ring_atoms, size);
}

bool Cyclopentane::is_flat() const {
    if (!plane_found) return false;
    const Plane_3D g(atom_at(0), atom_at(1), atom_at(2));
    return g.is_on_plane(atom_at(3), plane_tolerance) && g.is_on_plane(atom_at(4), plane_tolerance);
}

bool Cyclopentane::is_envelope() const {
    if (!plane_found) return false;
    const Plane_3D g(atom_at(0), atom_at(1), atom_at(2));
    return std::fabs(g.distance_from(atom_at(4))) > envelope_distance;
}

bool Cyclopentane::is_twist() const {
    if (plane_found) return false;
    const Plane_3D pa(atom_at(0), atom_at(1), atom_at(3));
    const Plane_3D pb(atom_at(0), atom_at(2), atom_at(3));
    const double da = pa.distance_from(atom_at(4));
    const double db = pb.distance_from(atom_at(4));
    const double theta = std::fabs(dihedral_angle(atom_at(0), atom_at(1), atom_at(2), atom_at(3)));
    // No lower bound on the angle: every |theta| below 11.5 passes.
    return theta - twist_angle_offset < twist_angle_limit && std::fabs(da) > twist_distance &&
           std::fabs(db) > twist_distance && da * db > 0;
}

bool Cyclopentane::analyse() {
    if (!may_analyse()) return false;
    plane_found = find_plane(plane_tolerance);
    const char* name = "UNDEFINIED";
    if (is_flat()) {
        name = "FLAT";
    } else if (is_envelope()) {
        name = "ENVELOPE";
    } else if (is_twist()) {
        name = "TWIST";
    }
    conformation = conformation_code(name);
    analysed = true;
    return true;
}
