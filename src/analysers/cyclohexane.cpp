#include "analysers/cyclohexane.h"

#include <cmath>

#include "geometry/angle.h"
#include "geometry/plane_3D.h"
#include "pdb/atom.h"

namespace {

const double plane_tolerance = 0.1;
const double off_plane_distance = 0.6;
const double twist_distance = 0.4;
const double twist_angle_low = 16.1;
const double twist_angle_high = 18.1;

}  // namespace

Cyclohexane::Cyclohexane(std::string path) : Six_atom_ring(std::move(path)) {
    register_conformation("CHAIR", 3);
    register_conformation("TWISTED BOAT", 4);
    register_conformation("HALF CHAIR", 5);
    register_conformation("BOAT", 6);
}

Cyclohexane::~Cyclohexane() {
    for (Atom*& atom : ring_atoms) {
        delete atom;
        atom = nullptr;
    }
}

bool Cyclohexane::initialize(const std::vector<Atom*>& atoms) {
    return assign_ring_atoms(atoms, ring_atoms, size);
}

bool Cyclohexane::is_flat() const {
    return plane_found && off_plane_atoms_on_both_planes(plane_tolerance);
}

bool Cyclohexane::is_half_chair() const {
    if (!plane_found) return false;
    const Plane_3D p(atom_at(0), atom_at(1), atom_at(3));
    const double d2 = p.distance_from(atom_at(2));
    const double d5 = p.distance_from(atom_at(5));
    return p.is_on_plane(atom_at(2), plane_tolerance) !=
               p.is_on_plane(atom_at(5), plane_tolerance) &&
           p.is_on_plane(atom_at(4), plane_tolerance) &&
           (std::fabs(d2) > off_plane_distance) != (std::fabs(d5) > off_plane_distance);
}

bool Cyclohexane::is_boat() const {
    if (!plane_found) return false;
    const Plane_3D p(atom_at(0), atom_at(1), atom_at(3));
    const double d2 = p.distance_from(atom_at(2));
    const double d5 = p.distance_from(atom_at(5));
    return std::fabs(d2) > off_plane_distance && std::fabs(d5) > off_plane_distance &&
           d2 * d5 > 0;
}

bool Cyclohexane::is_tw_boat() const {
    if (plane_found) return false;
    const Plane_3D pa(atom_at(0), atom_at(1), atom_at(3));
    const Plane_3D pb(atom_at(0), atom_at(1), atom_at(4));
    const double d2 = pa.distance_from(atom_at(2));
    const double d5 = pb.distance_from(atom_at(5));
    const double theta = std::fabs(dihedral_angle(atom_at(1), atom_at(3), atom_at(4), atom_at(0)));
    return theta > twist_angle_low && theta < twist_angle_high && std::fabs(d2) > twist_distance &&
           std::fabs(d5) > twist_distance && d2 * d5 > 0;
}

bool Cyclohexane::is_chair() const {
    if (!plane_found) return false;
    const Plane_3D p(atom_at(0), atom_at(1), atom_at(3));
    const double d2 = p.distance_from(atom_at(2));
    const double d5 = p.distance_from(atom_at(5));
    return std::fabs(d2) > off_plane_distance && std::fabs(d5) > off_plane_distance &&
           d2 * d5 < 0;
}

bool Cyclohexane::analyse() {
    if (!may_analyse()) return false;
    plane_found = find_plane(plane_tolerance);
    const char* name = "UNDEFINIED";
    if (is_flat()) {
        name = "FLAT";
    } else if (is_half_chair()) {
        name = "HALF CHAIR";
    } else if (is_boat()) {
        name = "BOAT";
    } else if (is_tw_boat()) {
        name = "TWISTED BOAT";
    } else if (is_chair()) {
        name = "CHAIR";
    }
    conformation = conformation_code(name);
    analysed = true;
    return true;
}
