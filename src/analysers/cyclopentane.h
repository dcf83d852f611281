#ifndef RINGCONF_ANALYSERS_CYCLOPENTANE_H
#define RINGCONF_ANALYSERS_CYCLOPENTANE_H

#include <array>

#include "analysers/plane_search.h"
#include "geometry/point_3D.h"
#include "model/conformation.h"

// Classifies a five-membered ring as FLAT, ENVELOPE, TWIST or UNDEFINIED,
// tested in that order.
class Cyclopentane {
public:
    static constexpr int size = 5;

    // The five points in ring order; the candidate plane is searched.
    explicit Cyclopentane(const Point_3D* ring);
    Cyclopentane(const Point_3D* ring, Plane_choice plane);

    Conformation conformation() const;
    const Plane_choice& chosen_plane() const { return plane; }

    // Shape tests on the chosen plane; A0..A4 are the ring atoms counted
    // from its start.
    bool is_flat() const;
    bool is_envelope() const;
    bool is_twist() const;

private:
    const Point_3D& atom_at(int k) const { return points[(plane.index + k) % size]; }

    std::array<Point_3D, size> points;
    Plane_choice plane;
};

#endif
