#include "analysers/six_ring.h"

#include "geometry/plane_3D.h"

Six_ring::Six_ring(const Point_3D* ring, Plane_choice choice)
    : points{ring[0], ring[1], ring[2], ring[3], ring[4], ring[5]}, plane(choice) {}

bool Six_ring::off_plane_atoms_on_both_planes(double tolerance) const {
    const Plane_3D a(atom_at(0), atom_at(1), atom_at(4));
    const Plane_3D b(atom_at(0), atom_at(1), atom_at(3));
    return a.is_on_plane(atom_at(2), tolerance) && a.is_on_plane(atom_at(5), tolerance) &&
           b.is_on_plane(atom_at(2), tolerance) && b.is_on_plane(atom_at(5), tolerance);
}
