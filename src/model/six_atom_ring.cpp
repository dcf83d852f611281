#include "model/six_atom_ring.h"

#include "geometry/plane_3D.h"
#include "pdb/atom.h"

Six_atom_ring::Six_atom_ring(std::string path)
    : Ring(std::move(path)), ring_atoms{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr} {}

Six_atom_ring::~Six_atom_ring() = default;

bool Six_atom_ring::find_plane(double tolerance) {
    return choose_plane(ring_atoms, size, 1, 3, 4, tolerance);
}

bool Six_atom_ring::off_plane_atoms_on_both_planes(double tolerance) const {
    const Plane_3D a(atom_at(0), atom_at(1), atom_at(4));
    const Plane_3D b(atom_at(0), atom_at(1), atom_at(3));
    return a.is_on_plane(atom_at(2), tolerance) && a.is_on_plane(atom_at(5), tolerance) &&
           b.is_on_plane(atom_at(2), tolerance) && b.is_on_plane(atom_at(5), tolerance);
}
