#ifndef RINGCONF_ANALYSERS_CYCLOHEXANE_H
#define RINGCONF_ANALYSERS_CYCLOHEXANE_H

#include "analysers/six_ring.h"
#include "model/conformation.h"

// Classifies a six-membered saturated ring as FLAT, HALF CHAIR, BOAT,
// TWISTED BOAT, CHAIR or UNDEFINIED, tested in that order.
class Cyclohexane {
public:
    // The six points in ring order; the candidate plane is searched.
    explicit Cyclohexane(const Point_3D* ring);
    // With a given candidate plane instead of the searched one.
    Cyclohexane(const Point_3D* ring, Plane_choice plane);

    Conformation conformation() const;
    const Plane_choice& chosen_plane() const { return ring.chosen_plane(); }

    // Shape tests on the chosen plane; A0..A5 are the ring atoms counted
    // from its start.
    bool is_flat() const;
    bool is_half_chair() const;
    bool is_boat() const;
    bool is_tw_boat() const;
    bool is_chair() const;

private:
    const Point_3D& atom_at(int k) const { return ring.atom_at(k); }
    bool plane_found() const { return ring.chosen_plane().found; }

    Six_ring ring;
};

#endif
