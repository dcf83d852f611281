#ifndef RINGCONF_ANALYSERS_PLANE_SEARCH_H
#define RINGCONF_ANALYSERS_PLANE_SEARCH_H

#include "geometry/point_3D.h"

// The candidate plane a ring's classification starts from.
struct Plane_choice {
    // Start position of the chosen candidate plane.
    int index = 0;
    // Whether its test atom lies within the tolerance of it.
    bool found = false;
};

// The candidate-plane search of both ring sizes: for each start i in
// ascending order the plane runs through positions i, i + first and
// i + second, and its test atom is i + test (all modulo the ring size). The
// candidate whose test atom lies strictly nearer than every earlier one's
// wins, so the lowest start wins ties; a NaN distance (a plane through
// collinear points) is never chosen. `found` is whether any chosen
// candidate held its test atom within the tolerance (inclusive).
Plane_choice choose_plane(const Point_3D* points, int size, int first, int second, int test,
                          double tolerance);

// Six-membered rings: plane (i, i+1, i+3), test atom i+4; the off-plane
// atoms are i+2 and i+5.
inline Plane_choice find_six_ring_plane(const Point_3D* points, double tolerance) {
    return choose_plane(points, 6, 1, 3, 4, tolerance);
}

// Five-membered rings: plane (i, i+1, i+2), test atom i+3; the off-plane
// atom is i+4.
inline Plane_choice find_five_ring_plane(const Point_3D* points, double tolerance) {
    return choose_plane(points, 5, 1, 2, 3, tolerance);
}

#endif
