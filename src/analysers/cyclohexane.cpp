#include "analysers/cyclohexane.h"

#include <cmath>

#include "analysers/thresholds.h"
#include "geometry/angle.h"
#include "geometry/plane_3D.h"

namespace {

const double off_plane_distance = 0.6;
const double twist_distance = 0.4;
const double twist_angle_low = 16.1;
const double twist_angle_high = 18.1;

}  // namespace

Cyclohexane::Cyclohexane(const Point_3D* points)
    : ring(points, find_six_ring_plane(points, plane_tolerance)) {}

Cyclohexane::Cyclohexane(const Point_3D* points, Plane_choice plane) : ring(points, plane) {}

bool Cyclohexane::is_flat() const {
    return plane_found() && ring.off_plane_atoms_on_both_planes(plane_tolerance);
}

bool Cyclohexane::is_half_chair() const {
    if (!plane_found()) return false;
    const Plane_3D p(atom_at(0), atom_at(1), atom_at(3));
    const double d2 = p.distance_from(atom_at(2));
    const double d5 = p.distance_from(atom_at(5));
    return p.is_on_plane(atom_at(2), plane_tolerance) !=
               p.is_on_plane(atom_at(5), plane_tolerance) &&
           p.is_on_plane(atom_at(4), plane_tolerance) &&
           (std::fabs(d2) > off_plane_distance) != (std::fabs(d5) > off_plane_distance);
}

bool Cyclohexane::is_boat() const {
    if (!plane_found()) return false;
    const Plane_3D p(atom_at(0), atom_at(1), atom_at(3));
    const double d2 = p.distance_from(atom_at(2));
    const double d5 = p.distance_from(atom_at(5));
    return std::fabs(d2) > off_plane_distance && std::fabs(d5) > off_plane_distance &&
           d2 * d5 > 0;
}

bool Cyclohexane::is_tw_boat() const {
    if (plane_found()) return false;
    const Plane_3D pa(atom_at(0), atom_at(1), atom_at(3));
    const Plane_3D pb(atom_at(0), atom_at(1), atom_at(4));
    const double d2 = pa.distance_from(atom_at(2));
    const double d5 = pb.distance_from(atom_at(5));
    const double theta = std::fabs(dihedral_angle(atom_at(1), atom_at(3), atom_at(4), atom_at(0)));
    return theta > twist_angle_low && theta < twist_angle_high && std::fabs(d2) > twist_distance &&
           std::fabs(d5) > twist_distance && d2 * d5 > 0;
}

bool Cyclohexane::is_chair() const {
    if (!plane_found()) return false;
    const Plane_3D p(atom_at(0), atom_at(1), atom_at(3));
    const double d2 = p.distance_from(atom_at(2));
    const double d5 = p.distance_from(atom_at(5));
    return std::fabs(d2) > off_plane_distance && std::fabs(d5) > off_plane_distance &&
           d2 * d5 < 0;
}

Conformation Cyclohexane::conformation() const {
    if (is_flat()) return Conformation::flat;
    if (is_half_chair()) return Conformation::half_chair;
    if (is_boat()) return Conformation::boat;
    if (is_tw_boat()) return Conformation::twisted_boat;
    if (is_chair()) return Conformation::chair;
    return Conformation::undefined;
}
