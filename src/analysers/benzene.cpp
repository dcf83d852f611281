#include "analysers/benzene.h"

#include "analysers/thresholds.h"

Benzene::Benzene(const Point_3D* points)
    : ring(points, find_six_ring_plane(points, plane_tolerance)) {}

Benzene::Benzene(const Point_3D* points, Plane_choice plane) : ring(points, plane) {}

bool Benzene::is_flat() const {
    return ring.chosen_plane().found && ring.off_plane_atoms_on_both_planes(plane_tolerance);
}

Conformation Benzene::conformation() const {
    return is_flat() ? Conformation::flat : Conformation::undefined;
}
