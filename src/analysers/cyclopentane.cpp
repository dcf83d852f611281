#include "analysers/cyclopentane.h"

#include <cmath>

#include "analysers/thresholds.h"
#include "geometry/angle.h"
#include "geometry/plane_3D.h"

namespace {

const double envelope_distance = 0.6;
const double twist_angle_offset = 10.5;
const double twist_angle_limit = 1.0;
const double twist_distance = 0.54;

}  // namespace

Cyclopentane::Cyclopentane(const Point_3D* ring)
    : Cyclopentane(ring, find_five_ring_plane(ring, plane_tolerance)) {}

Cyclopentane::Cyclopentane(const Point_3D* ring, Plane_choice choice)
    : points{ring[0], ring[1], ring[2], ring[3], ring[4]}, plane(choice) {}

bool Cyclopentane::is_flat() const {
    if (!plane.found) return false;
    const Plane_3D g(atom_at(0), atom_at(1), atom_at(2));
    return g.is_on_plane(atom_at(3), plane_tolerance) && g.is_on_plane(atom_at(4), plane_tolerance);
}

bool Cyclopentane::is_envelope() const {
    if (!plane.found) return false;
    const Plane_3D g(atom_at(0), atom_at(1), atom_at(2));
    return std::fabs(g.distance_from(atom_at(4))) > envelope_distance;
}

bool Cyclopentane::is_twist() const {
    if (plane.found) return false;
    const Plane_3D pa(atom_at(0), atom_at(1), atom_at(3));
    const Plane_3D pb(atom_at(0), atom_at(2), atom_at(3));
    const double da = pa.distance_from(atom_at(4));
    const double db = pb.distance_from(atom_at(4));
    const double theta = std::fabs(dihedral_angle(atom_at(0), atom_at(1), atom_at(2), atom_at(3)));
    // No lower bound on the angle: every |theta| below 11.5 passes.
    return theta - twist_angle_offset < twist_angle_limit && std::fabs(da) > twist_distance &&
           std::fabs(db) > twist_distance && da * db > 0;
}

Conformation Cyclopentane::conformation() const {
    if (is_flat()) return Conformation::flat;
    if (is_envelope()) return Conformation::envelope;
    if (is_twist()) return Conformation::twist;
    return Conformation::undefined;
}
