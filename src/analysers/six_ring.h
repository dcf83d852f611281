#ifndef RINGCONF_ANALYSERS_SIX_RING_H
#define RINGCONF_ANALYSERS_SIX_RING_H

#include <array>

#include "analysers/plane_search.h"
#include "geometry/point_3D.h"

// The points of a six-membered ring in ring order, with the candidate plane
// that its classification starts from. A0..A5 are the ring atoms counted
// from the plane's start.
class Six_ring {
public:
    static constexpr int size = 6;

    Six_ring(const Point_3D* ring, Plane_choice choice);

    // The atom k positions after the start of the chosen candidate plane.
    const Point_3D& atom_at(int k) const { return points[(plane.index + k) % size]; }
    const Plane_choice& chosen_plane() const { return plane; }

    // The planarity test of both six-ring analysers: with the chosen plane
    // B = (A0, A1, A3) and A = (A0, A1, A4), the off-plane atoms A2 and A5
    // lie within the tolerance of A and of B.
    bool off_plane_atoms_on_both_planes(double tolerance) const;

private:
    std::array<Point_3D, size> points;
    Plane_choice plane;
};

#endif
